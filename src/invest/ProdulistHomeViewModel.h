#pragma once

#include "AttributedText.h"
#include "api/models/ProductModels.h"

#include <optional>
#include <vector>

// The texts of one recommended-product card on the home page. A model without
// a name is the placeholder card shown before the first answer.
struct ProdulistHomeViewModel {
    std::optional<AttributedText> name;
    AttributedText annualyield;   // the rate
    AttributedText hadcastPeople; // minimum purchase
    AttributedText lowercast;     // total amount
    AttributedText timelimited;   // term
    bool isFull = false;

    bool isPlaceholder() const { return !name.has_value(); }
};

// The cards of one recommendation answer, in the server's order.
class ProdulistHomeModel
{
public:
    ProdulistHomeModel() = default;
    // `screenHeight` picks the rate's size (70 points above 568, else 50).
    explicit ProdulistHomeModel(const RecommendedBorrowListModel &data, int screenHeight);

    static std::vector<ProdulistHomeViewModel> setmodel(const RecommendedBorrowListModel &data, int screenHeight);

    std::vector<ProdulistHomeViewModel> tenderList;
};
