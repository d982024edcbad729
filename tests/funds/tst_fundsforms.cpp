// The withdraw and recharge forms' rules, without widgets or a server: what
// an amount typed does, the route buttons, the checks in their order and the
// signed pages' parameters, by tables worked by hand.
#include "funds/CashFormViewModel.h"
#include "funds/RechargeFormViewModel.h"

#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// A preparation with one card (limit in yuan; below 0: the card names none).
InitCashModel cashPreparation(double balance, double limit)
{
    QJsonObject card{{"bankName", "中国工商银行"}, {"cardNumber", "6222021234567890123"}};
    if (limit >= 0)
        card.insert("realTimeLimit", limit);
    InitCashModel m;
    m.sessionId = QStringLiteral("s-cash");
    m.useMoney = balance;
    m.bankCardList = QJsonArray{card};
    return m;
}

CashFormViewModel cashForm(double balance, double limit)
{
    CashFormViewModel form;
    form.setModel(cashPreparation(balance, limit));
    form.chooseCard(0);
    return form;
}

InitRechargeModel rechargePreparation(bool withCard)
{
    InitRechargeModel m;
    m.sessionId = QStringLiteral("s-recharge");
    m.useMoney = 1234.5;
    if (withCard)
        m.bankCardList = QJsonArray{QJsonObject{{"bankName", "中国工商银行"}, {"cardNumber", "6222021234567890123"}}};
    return m;
}

} // namespace

class TestFundsForms : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Walks one form through its life: before a preparation the limit is the 200,000-yuan default
    // and no card can be chosen; once the card is chosen its own limit applies; reset drops the
    // card and restores the default.
    void cardLimitAndBalance()
    {
        CashFormViewModel form;
        // The 200,000-yuan default, counted in cents: 200000 × 100 = 20000000.
        QCOMPARE(form.limitCashMoneyCents(), qint64(20000000));
        QVERIFY(!form.chooseCard(0)); // nothing prepared
        form.setModel(cashPreparation(25860.5, 50000));
        // The balance goes in as 25860.5 yuan in a double and the model holds it as whole cents,
        // 2586050.
        QCOMPARE(form.model()->useMoney, qint64(2586050));
        QCOMPARE(form.model()->useMoneyText(), QStringLiteral("25,860.50元"));
        // Index 1 is past the one-card list, so choosing fails and leaves no card selected, as the
        // next check confirms.
        QVERIFY(!form.chooseCard(1));
        QVERIFY(!form.selectBankCard());
        QVERIFY(form.chooseCard(0));
        // The card names a limit of 50000 yuan, so the form's limit becomes 5000000 cents in place
        // of the default.
        QCOMPARE(form.limitCashMoneyCents(), qint64(5000000));
        QCOMPARE(form.bankNameType(), QStringLiteral("中国工商银行"));
        // A title is the bank name followed by the last four digits of the card number.
        QCOMPARE(form.cardTitles(), QStringList{QStringLiteral("中国工商银行 尾号(0123)")});
        // Reset clears the chosen card and the card's limit, but the preparation stays.
        form.reset();
        QVERIFY(!form.selectBankCard());
        QCOMPARE(form.limitCashMoneyCents(), qint64(20000000));
        QVERIFY(form.model()); // the preparation stays until the next one
    }

    // One edit of the amount field, after `before` was typed.
    void amountChanged_data()
    {
        // The balance and the limit are in yuan, as cashPreparation takes them; a negative limit
        // leaves realTimeLimit out of the card.
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("before"); // typed first; empty: nothing
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("capped"); // the field's new text; empty: kept
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("routeChanged");
        QTest::addColumn<bool>("branchCleared");
        QTest::addColumn<QString>("fee");
        // 1500 is above the 1000 balance, so the field is rewritten to the balance with two
        // decimals; 1000 is under the 50,000 limit, so the route stays N.
        QTest::newRow("1500 of 1,000: capped") << 1000.0 << 50000.0 << "" << "1500" << "1000.00" << "N" << false
                                               << false << "1元";
        QTest::newRow("999.5 of 1,000: kept") << 1000.0 << 50000.0 << "" << "999.5" << "" << "N" << false << false
                                              << "1元";
        QTest::newRow("the balance exactly: kept") << 1000.0 << 50000.0 << "" << "1000" << "" << "N" << false << false
                                                   << "1元";
        // With a balance of 0 nothing is capped and 1500 stays as typed; the withdraw button's
        // checks refuse it later, in cashChecks.
        QTest::newRow("no balance, no cap") << 0.0 << 50000.0 << "" << "1500" << "" << "N" << false << false << "1元";
        // 300 billion is capped to the 200-billion balance, which is still far above the 50,000
        // limit, so the route turns to Y and the fee is the top tier.
        QTest::newRow("12 digits under a 200-billion balance: capped")
            << 200000000000.0 << 50000.0 << "" << "300000000000" << "200000000000.00" << "Y" << true << false << "5元";
        // Twenty digits overflow 64-bit cents; the form's lenient reading takes them as the
        // largest amount, which the cap then brings down to the 1000 balance.
        QTest::newRow("20 digits: capped") << 1000.0 << 50000.0 << "" << "12345678901234567890" << "1000.00" << "N"
                                           << false << false << "1元";
        // 60000 is above the 50,000 limit and below 200,000, so the route turns to Y and the fee
        // is the middle tier, 3元.
        QTest::newRow("60,000 above the 50,000 limit") << 300000.0 << 50000.0 << "" << "60000" << "" << "Y" << true
                                                       << false << "3元";
        QTest::newRow("the limit exactly stays real-time") << 300000.0 << 50000.0 << "" << "50000" << "" << "N" << false
                                                           << false << "1元";
        // Typing 60000 first moves the route to Y and a branch is then set; going back to 50000
        // returns the route to N and drops that branch.
        QTest::newRow("back to the limit leaves large-amount") << 300000.0 << 50000.0 << "60000" << "50000" << ""
                                                               << "N" << true << true << "1元";
        QTest::newRow("still above the limit") << 300000.0 << 50000.0 << "60000" << "70000" << "" << "Y" << false
                                               << false << "3元";
        // The capped value, 250000, is above 200,000, so the fee is 5元, not 3元.
        QTest::newRow("capped above the limit") << 250000.0 << 50000.0 << "" << "260000" << "250000.00" << "Y" << true
                                                << false << "5元";
        // With a limit of 0 even 0.5 is above it, so the route is Y while the fee stays in the
        // lowest tier.
        QTest::newRow("a limit of 0: every amount is large") << 1000.0 << 0.0 << "" << "0.5" << "" << "Y" << true
                                                             << false << "1元";
        // No realTimeLimit means the 200,000 default; one cent above it is large and falls in the
        // top fee tier.
        QTest::newRow("no limit named: 200,000") << 300000.0 << -1.0 << "" << "200000.01" << "" << "Y" << true << false
                                                 << "5元";
        // Empty text counts as zero cents: the route stays N and the fee is 0元.
        QTest::newRow("emptied") << 1000.0 << 50000.0 << "" << "" << "" << "N" << false << false << "0元";
    }
    void amountChanged()
    {
        QFETCH(double, balance);
        QFETCH(double, limit);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, capped);
        QFETCH(bool, routeChanged);
        QFETCH(bool, branchCleared);
        QFETCH(QString, fee);
        // Each row uses a fresh form with its card already chosen, so the balance and the limit
        // apply from the first edit.
        CashFormViewModel form = cashForm(balance, limit);
        if (!before.isEmpty()) {
            form.amountChanged(before);
            // The branch is set only after `before`, so a row can show whether the next edit keeps
            // it or drops it.
            form.setBranchNo(QStringLiteral("102100000072"));
        }
        const CashFormViewModel::AmountChange change = form.amountChanged(typed);
        // An unset text means the field keeps what was typed; value_or turns that into the empty
        // string the table uses.
        QCOMPARE(change.text.value_or(QString()), capped);
        QTEST(form.routFlag(), "route");
        // In every row isOpenBranch is expected true exactly when the route is Y.
        QCOMPARE(form.isOpenBranch(), form.routFlag() == QLatin1String("Y"));
        QCOMPARE(change.routeChanged, routeChanged);
        QCOMPARE(change.branchCleared, branchCleared);
        if (branchCleared)
            QVERIFY(!form.branchNo());
        QCOMPARE(change.fee, fee);
    }

    void routeButtons_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("startLarge");
        QTest::addColumn<bool>("realTimeButton");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("route");
        // The form has a 300,000 balance and a 50,000 limit; 60000 is above the limit, so the
        // real-time button is refused with a message and the route stays Y.
        QTest::newRow("real time above the limit: refused") << "60000" << true << true
                                                            << "提现金额超出实时限额，请使用大额提现" << false << "Y";
        // 50000 equals the limit, so switching from Y to real time is allowed and counts as a
        // change.
        QTest::newRow("real time at the limit") << "50000" << true << true << "" << true << "N";
        QTest::newRow("real time again: nothing") << "100" << false << true << "" << false << "N";
        // The limit is checked even when the route is already N: 60000.01 gets the same message
        // and nothing changes.
        QTest::newRow("refused even when already real time") << "60000.01" << false << true
                                                             << "提现金额超出实时限额，请使用大额提现" << false << "N";
        // The large-amount button takes no amount, so 100 is ignored here and the route moves to
        // Y.
        QTest::newRow("large amount") << "100" << false << false << "" << true << "Y";
        QTest::newRow("large amount again: nothing") << "100" << true << false << "" << false << "Y";
    }
    void routeButtons()
    {
        QFETCH(QString, amount);
        QFETCH(bool, startLarge);
        QFETCH(bool, realTimeButton);
        QFETCH(QString, message);
        QFETCH(bool, changed);
        // A 300,000 balance with a 50,000 limit leaves room for amounts on both sides of the
        // limit.
        CashFormViewModel form = cashForm(300000, 50000);
        if (startLarge)
            form.selectLargeAmount();
        // The branch is set after any starting switch, so each row starts with a branch and the
        // last two checks can see whether it was dropped.
        form.setBranchNo(QStringLiteral("102100000072"));
        // Only the real-time button is given the typed amount; the large-amount button decides
        // without it.
        const CashFormViewModel::RouteChange change =
            realTimeButton ? form.selectRealTime(amount) : form.selectLargeAmount();
        QCOMPARE(change.message, message);
        QCOMPARE(change.changed, changed);
        QTEST(form.routFlag(), "route");
        // Only a switch to real time leaves the branch behind.
        QCOMPARE(change.branchCleared, changed && realTimeButton);
        QCOMPARE(form.branchNo().has_value(), !change.branchCleared);
    }

    // The withdraw button's checks, first failure wins.
    void cashChecks_data()
    {
        QTest::addColumn<bool>("prepared");
        QTest::addColumn<bool>("card");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("large");
        QTest::addColumn<bool>("branch");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        // The outcomes are stored as int because that is how the table column is declared; the
        // test compares them with int(check.outcome).
        const int nothing = int(CashFormViewModel::CashOutcome::Nothing);
        const int message = int(CashFormViewModel::CashOutcome::Message);
        const int proceed = int(CashFormViewModel::CashOutcome::Proceed);
        // Without setModel even chooseCard fails, and the check returns Nothing with an empty
        // message rather than any text.
        QTest::newRow("before the preparation: nothing") << false << false << 0.0 << "10" << false << false << nothing
                                                         << "";
        // The card check comes before the amount check: an empty amount with no card still gets
        // the card message.
        QTest::newRow("no card beats an empty amount") << true << false << 1000.0 << "" << false << false << message
                                                       << "请选择提现银行卡";
        QTest::newRow("above a balance of 0") << true << true << 0.0 << "10" << false << false << message
                                              << "提现金额大于可用余额";
        QTest::newRow("above the balance by a cent") << true << true << 1000.0 << "1000.01" << false << false
                                                     << message << "提现金额大于可用余额";
        QTest::newRow("empty") << true << true << 1000.0 << "" << false << false << message << "请输入提现金额";
        // 0.00 is zero cents and is refused the same way as an empty field.
        QTest::newRow("zero with decimals") << true << true << 1000.0 << "0.00" << false << false << message
                                            << "请输入提现金额";
        // On the large route a branch is required before proceeding; on real time none is asked
        // for.
        QTest::newRow("large amount without a branch") << true << true << 1000.0 << "10" << true << false << message
                                                       << "请获取支行信息";
        QTest::newRow("large amount with a branch") << true << true << 1000.0 << "10" << true << true << proceed << "";
        // An amount equal to the balance passes; one cent more fails, as the row above shows.
        QTest::newRow("the whole balance in real time") << true << true << 1000.0 << "1000" << false << false
                                                        << proceed << "";
    }
    void cashChecks()
    {
        QFETCH(bool, prepared);
        QFETCH(bool, card);
        QFETCH(double, balance);
        QFETCH(QString, amount);
        QFETCH(bool, large);
        QFETCH(bool, branch);
        CashFormViewModel form;
        // The limit is fixed at 50000, and no amount in the table reaches it.
        if (prepared)
            form.setModel(cashPreparation(balance, 50000));
        if (card)
            form.chooseCard(0);
        // selectLargeAmount needs no amount, so these rows start on route Y whatever amount is
        // checked.
        if (large)
            form.selectLargeAmount();
        if (branch)
            form.setBranchNo(QStringLiteral("102100000413"));
        const CashFormViewModel::CashCheck check = form.cashCheck(amount);
        QTEST(int(check.outcome), "outcome");
        QTEST(check.message, "message");
    }

    void cashParameters()
    {
        CashFormViewModel form = cashForm(300000, 50000);
        // On real time with no password the map holds exactly these six keys: money has two
        // decimals, and there is no branchNo or paypwd.
        const std::optional<QVariantMap> realTime = form.cashParameters(QStringLiteral("1000"), std::nullopt);
        QVERIFY(realTime);
        QCOMPARE(*realTime, (QVariantMap{{"session_id", "s-cash"},
                                         {"bank_no", "6222021234567890123"},
                                         {"money", "1000.00"},
                                         {"ifweb", "1"},
                                         {"bank", "中国工商银行"},
                                         {"routFlag", "N"}}));
        // 60000.5 is above the 50,000 limit, so this edit moves the route to Y; the branch is set
        // afterwards so nothing drops it.
        form.amountChanged(QStringLiteral("60000.5"));
        form.setBranchNo(QStringLiteral("102100000413"));
        // The password travels Base64-encoded under paypwd, and the branch under branchNo.
        const std::optional<QVariantMap> large = form.cashParameters(QStringLiteral("60000.5"), QStringLiteral("abc123"));
        QVERIFY(large);
        QCOMPARE(large->value("money").toString(), QStringLiteral("60000.50"));
        QCOMPARE(large->value("routFlag").toString(), QStringLiteral("Y"));
        QCOMPARE(large->value("branchNo").toString(), QStringLiteral("102100000413"));
        QCOMPARE(large->value("paypwd").toString(), QStringLiteral("YWJjMTIz")); // Base64 of "abc123"
        // Never a page without an amount or a card.
        QVERIFY(!form.cashParameters(QStringLiteral("0"), std::nullopt));
        QVERIFY(!form.cashParameters(QString(), std::nullopt));
        form.reset();
        // After reset no card is chosen, so even a valid amount gives no map.
        QVERIFY(!form.cashParameters(QStringLiteral("10"), std::nullopt));
    }

    // Asking for the code: an amount first, then a card to send it for.
    void codeChecks_data()
    {
        QTest::addColumn<bool>("card");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty amount beats no card") << false << "" << "请先输入金额";
        QTest::newRow("no card") << false << "100" << "没有可选的银行卡";
        // The code check has no minimum: 0.5 passes here, although rechargeCheck refuses anything
        // below 1.
        QTest::newRow("any amount, even below 1") << true << "0.5" << "";
    }
    void codeChecks()
    {
        QFETCH(bool, card);
        QFETCH(QString, amount);
        RechargeFormViewModel form;
        // Without a card the preparation's card list stays empty, which is what leads to the
        // no-card message.
        form.setDataModel(rechargePreparation(card));
        QTEST(form.codeCheck(amount).message, "message");
    }

    void rechargeChecks_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // An empty amount is treated like one below 1 yuan.
        QTest::newRow("empty amount") << "" << "123456" << "充值金额不能小于1元";
        QTest::newRow("0.99") << "0.99" << "123456" << "充值金额不能小于1元";
        QTest::newRow("below 1 beats no code") << "0.5" << "" << "充值金额不能小于1元";
        // 1 yuan is the smallest amount accepted; the code is checked only once the amount passes.
        QTest::newRow("1 exactly, no code") << "1" << "" << "请输入验证码";
        QTest::newRow("1 exactly with a code") << "1" << "123456" << "";
    }
    void rechargeChecks()
    {
        QFETCH(QString, amount);
        QFETCH(QString, code);
        // rechargeCheck is static and needs no prepared form, unlike codeCheck.
        QTEST(RechargeFormViewModel::rechargeCheck(amount, code).message, "message");
    }

    void rechargeParameters()
    {
        RechargeFormViewModel form;
        form.setDataModel(rechargePreparation(true));
        QCOMPARE(form.sessionId(), QStringLiteral("s-recharge"));
        // No code asked for: no page.
        const RechargeFormViewModel::Page refused = form.rechargeParameters(QStringLiteral("500"), QStringLiteral("1"));
        QCOMPARE(refused.message, QStringLiteral("请先获取验证码"));
        QVERIFY(!refused.parameters);

        // takeCodeCard returns the prepared card; its number becomes the cardId of the page.
        QCOMPARE(form.takeCodeCard().cardNumber, QStringLiteral("6222021234567890123"));
        // The reply's smsSeq is kept and shows both in the placeholder and, as the text "17", in
        // the page parameters.
        form.codeSent(QJsonObject{{"smsSeq", 17}});
        QCOMPARE(form.codePlaceholder(), QStringLiteral("序号为17"));
        const RechargeFormViewModel::Page page = form.rechargeParameters(QStringLiteral("500"), QStringLiteral("246810"));
        QVERIFY(page.message.isEmpty());
        QVERIFY(page.parameters);
        // Money is written with two decimals and the typed code goes under SmsCode; there is no
        // password key, unlike the withdraw map.
        QCOMPARE(*page.parameters, (QVariantMap{{"session_id", "s-recharge"},
                                                {"money", "500.00"},
                                                {"smsSeq", "17"},
                                                {"SmsCode", "246810"},
                                                {"cardId", "6222021234567890123"},
                                                {"ifweb", "1"}}));
        // A new appearance forgets the code and its card.
        form.reset();
        // After reset no card is selected and the page is refused again until a new code is
        // requested.
        QVERIFY(!form.selectedBankCardModel());
        QCOMPARE(form.rechargeParameters(QStringLiteral("500"), QStringLiteral("246810")).message,
                 QStringLiteral("请先获取验证码"));
    }
};

QUORVEL_TEST_MAIN(TestFundsForms)
#include "tst_fundsforms.moc"
