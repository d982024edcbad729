#pragma once

// The demo investor's holding of 安鑫计划QV2405005 as the list of holdings
// that may be sold shows it: what the transfer listing form opens with.

#include "invest/AttributedText.h"
#include "invest/ProduListViewCellModel.h"

inline ProduListViewCellModel demoTransferableHolding()
{
    ProduListViewCellModel row;
    row.name = AttributedText(QStringLiteral("安鑫计划QV2405005"));
    row.remainMoney = 30000;
    row.borrowId = QStringLiteral("1005");
    row.kfid = QStringLiteral("kf88001");
    row.borrowTenderId = QStringLiteral("88001");
    row.type = QStringLiteral("1");
    return row;
}
