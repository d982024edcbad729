#pragma once

#include "api/models/AccountModels.h"

#include <QString>

#include <optional>

// What the account tab's header shows. The figures stay in double precision:
// a single-precision float holds only about seven significant digits, so a
// balance of 12,345,678.91 yuan would lose its fen. A figure no account
// answer has given yet (the empty view model) is none, and reads as
// FormatNumber::unknownFigure(), never as 0.00.
struct MyAccountHeaderViewModel {
    QString userName;
    std::optional<double> total;          // total assets, yuan
    std::optional<double> yestodayProfit; // shown under the caption key "yestodayProfitTextLabel"
    std::optional<double> todayProfit;    // kept, shown nowhere
    std::optional<double> allProfit;      // accumulated earnings
    std::optional<double> useMoney;       // available balance
    bool hasNewMsg = false;
    QString avatarUrl;

    // From the account summary; the name comes from the logged-in profile.
    static MyAccountHeaderViewModel initViewModel(const AccountModel &model);
    static MyAccountHeaderViewModel initViewModel(const AccountModel &model, const QString &profileUserName);

    // An 11-character profile name (a mobile number) keeps its first three and
    // last four characters around "****"; any other name gives the server's
    // masked phone.
    static QString displayName(const QString &profileUserName, const QString &hideMobilePhone);
    // The header's figure format: two decimals, no grouping, no unit; a
    // figure not known reads as FormatNumber::unknownFigure().
    static QString figure(const std::optional<double> &value);
};
