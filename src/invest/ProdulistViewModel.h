#pragma once

#include "ProduListViewCellModel.h"
#include "api/models/ClaimModels.h"
#include "api/models/ProductModels.h"
#include "core/NvPagedData.h"

#include <vector>

// The rows of one page that arrived, built from the server's items of one
// of three kinds. Item kinds and types:
//   BorrowListItemModel   type 0               loan products
//   CreditAssignmentModel type 1, isSelf false transfer-market claims
//   SaleableBondModel     type 1, isSelf true  the investor's saleable holdings
class ProdulistViewModel
{
public:
    enum Type : qint64 { Product = 0, Claim = 1 };

    ProdulistViewModel() = default;

    // The page's numbers and its rows. `type` and `isSelf` name the kind the
    // caller expects; the items' own kind decides how rows are built (a
    // mismatch is logged).
    static ProdulistViewModel initWithData(const NvPagedData<BorrowListItemModel> &data, qint64 type = Product,
                                           bool isSelf = false);
    static ProdulistViewModel initWithData(const NvPagedData<CreditAssignmentModel> &data, qint64 type = Claim,
                                           bool isSelf = false);
    static ProdulistViewModel initWithData(const NvPagedData<SaleableBondModel> &data, qint64 type = Claim,
                                           bool isSelf = true);

    // One row per item, in the server's order.
    static std::vector<ProduListViewCellModel> setmodel(const std::vector<BorrowListItemModel> &items);
    static std::vector<ProduListViewCellModel> setBondModel(const std::vector<CreditAssignmentModel> &items);
    static std::vector<ProduListViewCellModel> setBondSellableModel(const std::vector<SaleableBondModel> &items);

    qint64 currentPage = 0;
    qint64 totalPage = 0;   // the page's pageCount
    qint64 totalNumber = 0; // the page's pageCount as well
    std::vector<ProduListViewCellModel> tenderList;
};
