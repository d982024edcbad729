#pragma once

#include "api/models/AccountModels.h"

#include <QString>

// What the account tab's header shows. The figures stay in double precision:
// a single-precision float holds only about seven significant digits, so a
// balance of 12,345,678.91 yuan would lose its fen.
struct MyAccountHeaderViewModel {
    QString userName;
    double total = 0;          // total assets, yuan
    double yestodayProfit = 0; // shown under the caption key "yestodayProfitTextLabel"
    double todayProfit = 0;    // kept, shown nowhere
    double allProfit = 0;      // accumulated earnings
    double useMoney = 0;       // available balance
    bool hasNewMsg = false;
    QString avatarUrl;

    // From the account summary; the name comes from the logged-in profile.
    static MyAccountHeaderViewModel initViewModel(const AccountModel &model);
    static MyAccountHeaderViewModel initViewModel(const AccountModel &model, const QString &profileUserName);

    // An 11-character profile name (a mobile number) keeps its first three and
    // last four characters around "****"; any other name gives the server's
    // masked phone.
    static QString displayName(const QString &profileUserName, const QString &hideMobilePhone);
    // The header's figure format: two decimals, no grouping, no unit.
    static QString figure(double value);
};
