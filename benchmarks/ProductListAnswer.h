/*
 * Builds a product-list answer in memory as compact JSON bytes: an envelope holding one page whose
 * list has the asked number of rows, each row's values derived from its index.
 */
#pragma once

// A product-list answer of the size a benchmark asks for, as the server
// sends it (envelope, one page, `items` rows).

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

inline QByteArray listAnswer(int items)
{
    QJsonArray list;
    // Zero or negative items yield an empty list; row 3, for instance, gets id 3000000000003, uuid
    // QV20170000003, timeLimit 9 and status "3".
    for (int i = 0; i < items; ++i) {
        list.append(QJsonObject{
            {"id", qint64(3000000000000LL + i)},
            {"uuid", QStringLiteral("QV2017%1").arg(i, 7, 10, QLatin1Char('0'))},
            {"name", QStringLiteral("车贷宝-%1期").arg(i)},
            {"apr", 12.5},
            {"amount", 500000},
            {"timeType", i % 2 ? "1" : "0"},
            {"timeLimit", 6 + i % 30},
            {"progress", (i % 101) * 1.0},
            {"status", QString::number(i % 5)},
            {"minAmount", 100},
            {"remainAmount", "1234.50"},
            {"directional", 0},
            {"recommended", i % 2},
            {"type", 2},
            {"addTime", 1488326400 + i},
            {"newbieOnly", i % 7 == 0},
            {"logonRequired", 0},
            {"borrowerName", "张**"},
        });
    }
    const QJsonObject envelope{{"resCode", 1}, {"resMsg", ""},
                               {"resData", QJsonObject{{"pageNumber", 1}, {"pageCount", 1}, {"list", list}}}};
    // Compact output leaves out whitespace, so the byte count grows with the rows alone.
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}
