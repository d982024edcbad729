// The automatic-investing rules that need no screen: when the form's save
// button is enabled, the save checks in their order, the parameter detail's
// texts, the home's switch decisions and the bid log's row texts.
#include "api/requests/AutoTenderSettingParamsRequestModel.h"
#include "autotender/AutoTenderHomepageTableViewViewModel.h"
#include "autotender/AutoTenderLogListCellViewModel.h"
#include "autotender/AutoTenderParamsDetailTableViewViewModel.h"
#include "autotender/AutoTenderSettingTableViewViewModel.h"
#include "core/NSString_FormatNumber.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QDateTime>

#include <memory>

namespace {

using Request = AutoTenderSettingParamsRequestModel;

// "tenderStyle=2 money=100 ..." -> a request; "-" alone leaves every field absent.
Request request(const QString &fields)
{
    // Splits on spaces and skips empty pieces, so a replace() that removes a field and leaves a
    // double space is harmless. Pieces with no '=', such as "-", are skipped, and unknown keys are
    // ignored. An empty value like "style=" gives a present but empty field, which is different
    // from leaving the key out.
    Request r;
    for (const QString &pair : fields.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = pair.left(eq);
        const QString value = pair.mid(eq + 1);
        if (key == QLatin1String("tenderStyle")) r.tenderStyle = value;
        else if (key == QLatin1String("money")) r.money = value;
        else if (key == QLatin1String("min")) r.min = value;
        else if (key == QLatin1String("max")) r.max = value;
        else if (key == QLatin1String("down")) r.timelimitDown = value;
        else if (key == QLatin1String("up")) r.timelimitUp = value;
        else if (key == QLatin1String("apr")) r.aprDown = value;
        else if (key == QLatin1String("style")) r.style = value;
    }
    return r;
}

// The smallest complete request: whole balance (mode 1), no term limit (0, 0), no rate limit
// (0.00) and one repayment method. Most saveButtonEnabling rows are built by replacing one part of
// it.
const QString kComplete = QStringLiteral("tenderStyle=1 money=0 min=0 max=0 down=0 up=0 apr=0.00 style=1");

// Builds enabled saved settings from the arguments in field order. userMoney and minUseMoney keep
// their defaults, and callers set them where a test needs them.
AutoTenderDetail settings(qint64 tenderStyle, double money, double min, double max, qint64 down, qint64 up, double apr,
                          const QString &style)
{
    AutoTenderDetail d;
    d.enable = 1;
    d.tenderStyle = tenderStyle;
    d.money = money;
    d.min = min;
    d.max = max;
    d.timelimitDown = down;
    d.timelimitUp = up;
    d.aprDown = apr;
    d.style = style;
    return d;
}

} // namespace

// Lets a QTest data column hold optional settings. detailTexts uses this for its "none" rows.
Q_DECLARE_METATYPE(std::optional<AutoTenderDetail>)

class TestAutoTenderRules : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppHome> m_home;

private Q_SLOTS:
    void init() { m_home = std::make_unique<TestAppHome>(); }
    void cleanup() { m_home.reset(); }

    // isComplete checks only that each part is chosen and present, not whether the values make
    // sense. Fixed 99, range 500 to 300, and terms 6 to 3 or 3 to 0 still enable the button and
    // are left to saveCheck. Mode 0, zero range bounds, a term or rate of -1, a missing field, and
    // an absent or empty style all disable it.
    void saveButtonEnabling_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<bool>("enabled");
        // A null string parses to a request with no field set.
        QTest::newRow("new setup: nothing chosen") << QString() << false;
        QTest::newRow("whole balance, no limits, one method") << kComplete << true;
        QTest::newRow("amount mode deselected") << QString(kComplete).replace("tenderStyle=1", "tenderStyle=0") << false;
        // In fixed mode, money 0 counts as not chosen, while kComplete's whole-balance mode
        // accepts money 0.
        QTest::newRow("fixed without amount") << QString(kComplete).replace("tenderStyle=1", "tenderStyle=2") << false;
        QTest::newRow("fixed 99 (checked on save)") << QString(kComplete).replace("tenderStyle=1 money=0", "tenderStyle=2 money=99") << true;
        QTest::newRow("range min 0") << QString(kComplete).replace("tenderStyle=1 money=0 min=0 max=0", "tenderStyle=3 money=0 min=0 max=500") << false;
        QTest::newRow("range max 0") << QString(kComplete).replace("tenderStyle=1 money=0 min=0 max=0", "tenderStyle=3 money=0 min=500 max=0") << false;
        QTest::newRow("range 500 to 300 (checked on save)") << QString(kComplete).replace("tenderStyle=1 money=0 min=0 max=0", "tenderStyle=3 money=0 min=500 max=300") << true;
        QTest::newRow("term not chosen") << QString(kComplete).replace("down=0 up=0", "down=-1 up=-1") << false;
        // Removing the term text leaves both term fields absent. Absent is refused just like the
        // -1 "not chosen" value.
        QTest::newRow("term missing") << QString(kComplete).replace("down=0 up=0", "") << false;
        QTest::newRow("term 6 to 3 (checked on save)") << QString(kComplete).replace("down=0 up=0", "down=6 up=3") << true;
        QTest::newRow("term 3 to 0 (checked on save)") << QString(kComplete).replace("down=0 up=0", "down=3 up=0") << true;
        QTest::newRow("rate not chosen") << QString(kComplete).replace("apr=0.00", "apr=-1.00") << false;
        QTest::newRow("rate missing") << QString(kComplete).replace("apr=0.00", "") << false;
        QTest::newRow("rate 8.50") << QString(kComplete).replace("apr=0.00", "apr=8.50") << true;
        QTest::newRow("no repayment method") << QString(kComplete).replace("style=1", "") << false;
        QTest::newRow("empty repayment method") << QString(kComplete).replace("style=1", "style=") << false;
    }
    void saveButtonEnabling()
    {
        QFETCH(QString, fields);
        QFETCH(bool, enabled);
        // The last two rows depend on the parser keeping an absent style apart from an empty one.
        QCOMPARE(AutoTenderSettingRules::isComplete(request(fields)), enabled);
    }

    // saveCheck returns the first failing message, or nothing. The checks run amount first, then
    // term, then method, as the last two rows show with several faults at once. A fixed amount
    // must be nonzero and at least 100. A range needs a nonzero min and max with min not above
    // max, so 300 to 300 passes. A term whose down end is above its up end fails, including 3 to
    // 0, but 0 to 0 means no limit.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("message"); // empty: the request may go
        // The base has a valid term, rate and methods, so the rows that use it can fail only on
        // the amount.
        const QString base = QStringLiteral("down=1 up=6 apr=0.00 style=1,3 ");
        QTest::newRow("whole balance") << base + "tenderStyle=1 money=0 min=0 max=0" << QString();
        QTest::newRow("fixed 0") << base + "tenderStyle=2 money=0 min=0 max=0" << QStringLiteral("请输入固定投资金额");
        QTest::newRow("fixed 99") << base + "tenderStyle=2 money=99 min=0 max=0" << QStringLiteral("固定投资金额不能小于100");
        QTest::newRow("fixed 100") << base + "tenderStyle=2 money=100 min=0 max=0" << QString();
        QTest::newRow("range min 0") << base + "tenderStyle=3 money=0 min=0 max=300" << QStringLiteral("请输入投资金额区间最小值");
        QTest::newRow("range max 0") << base + "tenderStyle=3 money=0 min=300 max=0" << QStringLiteral("请输入投资金额区间最大值");
        QTest::newRow("range 500 to 300") << base + "tenderStyle=3 money=0 min=500 max=300" << QStringLiteral("您输入的投资金额区间最小值超过了最大值");
        QTest::newRow("range 300 to 300") << base + "tenderStyle=3 money=0 min=300 max=300" << QString();
        // These rows use whole-balance mode, so only the term or the method can fail.
        QTest::newRow("term 6 to 3") << QStringLiteral("tenderStyle=1 down=6 up=3 apr=0.00 style=1") << QStringLiteral("您设置的投资时间范围有误,请修改");
        QTest::newRow("term 3 to 0") << QStringLiteral("tenderStyle=1 down=3 up=0 apr=0.00 style=1") << QStringLiteral("您设置的投资时间范围有误,请修改");
        QTest::newRow("no term limit") << QStringLiteral("tenderStyle=1 down=0 up=0 apr=0.00 style=1") << QString();
        QTest::newRow("no method") << QStringLiteral("tenderStyle=1 down=0 up=0 apr=0.00") << QStringLiteral("请选择还款方式");
        QTest::newRow("empty method") << QStringLiteral("tenderStyle=1 down=0 up=0 apr=0.00 style=") << QStringLiteral("请选择还款方式");
        QTest::newRow("amount checked before term") << QStringLiteral("tenderStyle=2 money=99 down=6 up=3 apr=0.00") << QStringLiteral("固定投资金额不能小于100");
        QTest::newRow("term checked before method") << QStringLiteral("tenderStyle=1 down=6 up=3 apr=0.00") << QStringLiteral("您设置的投资时间范围有误,请修改");
    }
    void saveChecks()
    {
        QFETCH(QString, fields);
        QFETCH(QString, message);
        // value_or turns "no message" into an empty string, matching the empty expectation.
        QCOMPARE(AutoTenderSettingRules::saveCheck(request(fields)).value_or(QString()), message);
    }

    // autoTenderSettingParams sends the set fields as the strings given, so "0.00" stays "0.00"
    // and is not reformatted.
    void requestDictionary()
    {
        Request r = request(QStringLiteral("tenderStyle=1 money=0 min=0 max=0 down=0 up=0 apr=0.00"));
        r.enable = QStringLiteral("true");
        const QVariantMap sent = r.autoTenderSettingParams();
        QCOMPARE(sent.value("enable").toString(), QStringLiteral("true"));
        QCOMPARE(sent.value("timelimitDown").toString(), QStringLiteral("0"));
        QCOMPARE(sent.value("aprDown").toString(), QStringLiteral("0.00"));
        QVERIFY(!sent.contains("style")); // absent fields are left out
    }

    // The detail view model always gives four titled rows, whether or not settings are saved.
    // Amounts use thousands separators and two decimals. Mode 0 and missing settings both show
    // "--". An up end of 0 means no limit even when the down end is 5. A rate of 0 and missing
    // settings both show the no-limit text. Method texts each end with a space.
    void detailTexts_data()
    {
        QTest::addColumn<std::optional<AutoTenderDetail>>("saved");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("detail");
        const std::optional<AutoTenderDetail> none;
        QTest::newRow("amount: none") << none << 0 << QStringLiteral("--");
        QTest::newRow("amount: whole balance") << std::optional(settings(1, 0, 0, 0, 0, 0, 0, "1")) << 0 << QStringLiteral("可用余额全投");
        QTest::newRow("amount: fixed 1500") << std::optional(settings(2, 1500, 0, 0, 0, 0, 0, "1")) << 0 << QStringLiteral("固定每次投资金额1,500.00元");
        QTest::newRow("amount: range") << std::optional(settings(3, 0, 1000, 20000, 0, 0, 0, "1")) << 0 << QStringLiteral("投资金额区间1,000.00 - 20,000.00元");
        QTest::newRow("amount: other mode") << std::optional(settings(0, 0, 0, 0, 0, 0, 0, "1")) << 0 << QStringLiteral("--");
        QTest::newRow("term: none") << none << 1 << QStringLiteral("--");
        QTest::newRow("term: 3 to 12") << std::optional(settings(1, 0, 0, 0, 3, 12, 0, "1")) << 1 << QStringLiteral("3 - 12个月");
        QTest::newRow("term: up 0") << std::optional(settings(1, 0, 0, 0, 5, 0, 0, "1")) << 1 << QStringLiteral("不限制");
        QTest::newRow("rate: none") << none << 2 << QStringLiteral("不限制");
        QTest::newRow("rate: 8.5") << std::optional(settings(1, 0, 0, 0, 0, 0, 8.5, "1")) << 2 << QStringLiteral("不低于 8.50%");
        QTest::newRow("rate: 0") << std::optional(settings(1, 0, 0, 0, 0, 0, 0, "1")) << 2 << QStringLiteral("不限制");
        QTest::newRow("methods: none") << none << 3 << QStringLiteral("--");
        QTest::newRow("methods: 1,3") << std::optional(settings(1, 0, 0, 0, 0, 0, 0, "1,3")) << 3 << QStringLiteral("按月分期还款 每月还息到期还本 ");
        // An empty style is read as code 0, so the expected text comes from
        // FormatNumber::repayText(0) plus a space, not from a literal.
        QTest::newRow("methods: empty is code 0") << std::optional(settings(1, 0, 0, 0, 0, 0, 0, "")) << 3 << FormatNumber::repayText(0) + QLatin1Char(' ');
    }
    void detailTexts()
    {
        QFETCH(std::optional<AutoTenderDetail>, saved);
        QFETCH(int, row);
        QFETCH(QString, detail);
        // With no saved settings, the default-constructed view model is checked.
        const AutoTenderParamsDetailTableViewViewModel viewModel = saved ? AutoTenderParamsDetailTableViewViewModel(*saved)
                                                                         : AutoTenderParamsDetailTableViewViewModel();
        const auto rows = viewModel.dataArray();
        // The row count is 4 in every case, including the default model.
        QCOMPARE(rows.size(), 4);
        static const char *titles[] = {"投资金额", "投资时间", "年化收益", "还款方式"};
        QCOMPARE(rows.at(row).title, QString::fromUtf8(titles[row]));
        QCOMPARE(rows.at(row).detail, detail);
    }

    // The balance and the minimum are strings compared as numbers: 99.90 against 100 blocks
    // editing, while 100.90 against 100.50 allows it. With no saved settings, editing is allowed.
    void detailEditNeedsBalance_data()
    {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<bool>("mayEdit");
        QTest::newRow("99.90 against 100") << "99.90" << "100" << false;
        QTest::newRow("100.90 against 100.50") << "100.90" << "100.50" << true;
        QTest::newRow("no settings yet") << QString() << QString() << true;
    }
    void detailEditNeedsBalance()
    {
        QFETCH(QString, balance);
        QFETCH(QString, minimum);
        QFETCH(bool, mayEdit);
        AutoTenderParamsDetailTableViewViewModel viewModel;
        // A null balance stands for "no settings", so the default view model is kept.
        if (!balance.isNull()) {
            AutoTenderDetail d = settings(1, 0, 0, 0, 0, 0, 0, "1");
            d.userMoney = balance;
            d.minUseMoney = minimum;
            viewModel = AutoTenderParamsDetailTableViewViewModel(d);
        }
        QCOMPARE(viewModel.mayEdit(), mayEdit);
        // The low-balance message is checked only when editing is refused.
        if (!mayEdit)
            QCOMPARE(viewModel.lowBalanceMessage(), QStringLiteral("可用余额小于100元"));
    }

    // switchChanged(on, authorizated) picks what flipping the home switch does. From state "0",
    // turning on with a balance of 50 against a minimum of 100 is refused, while 500 opens the
    // form. Leaving state "1" opens the status page with enable "false". State "2", or no settings
    // yet, opens the status page with "true". An authorization of 0 asks for authorization.
    void switchRules_data()
    {
        using Outcome = AutoTenderHomepageTableViewViewModel::SwitchOutcome;
        QTest::addColumn<QString>("state"); // null: the settings have not arrived
        QTest::addColumn<double>("balance");
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<bool>("on");
        QTest::addColumn<qint64>("authorizated");
        // The outcome is stored as an int so the enum value can travel through a QTest column and
        // be compared.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("enable");
        QTest::newRow("off, balance below minimum") << "0" << 50.0 << qint64(100) << true << qint64(1) << int(Outcome::RefusedLowBalance) << "true";
        QTest::newRow("off, enough balance: form") << "0" << 500.0 << qint64(100) << true << qint64(1) << int(Outcome::OpenForm) << "true";
        QTest::newRow("on, switched off") << "1" << 0.0 << qint64(100) << false << qint64(1) << int(Outcome::OpenStatusPage) << "false";
        QTest::newRow("state 2 switched on") << "2" << 500.0 << qint64(100) << true << qint64(1) << int(Outcome::OpenStatusPage) << "true";
        QTest::newRow("state 2 switched off") << "2" << 500.0 << qint64(100) << false << qint64(1) << int(Outcome::OpenStatusPage) << "true";
        QTest::newRow("before the settings") << QString() << 0.0 << qint64(0) << true << qint64(1) << int(Outcome::OpenStatusPage) << "true";
        QTest::newRow("not authorised") << "1" << 500.0 << qint64(100) << false << qint64(0) << int(Outcome::NeedsAuthorization) << "false";
    }
    void switchRules()
    {
        QFETCH(QString, state);
        QFETCH(double, balance);
        QFETCH(qint64, minimum);
        QFETCH(bool, on);
        QFETCH(qint64, authorizated);
        QFETCH(int, outcome);
        QFETCH(QString, enable);
        AutoTenderHomepageTableViewViewModel viewModel;
        // A null state leaves autoTenderSwitch unset, modelling settings that have not arrived.
        if (!state.isNull())
            viewModel.autoTenderSwitch = state;
        viewModel.userMoney = balance;
        viewModel.minUseMoney = minimum;
        QCOMPARE(int(viewModel.switchChanged(on, authorizated)), outcome);
        // In these rows, statusPageEnable is "false" only when switching off from state "1".
        QCOMPARE(viewModel.statusPageEnable(), enable);
    }

    // Before any data, the balance row and the notes show "--", and the second section has one
    // row. After taking the account and the settings, the balance comes from the account's
    // useMoney, 25860.5 shown as 25,860.50. The minimum "100.50" is stored as 100 with the
    // fraction dropped, and there are three sections.
    void homeRows()
    {
        AutoTenderHomepageTableViewViewModel viewModel;
        QCOMPARE(viewModel.dataArray().at(0).at(0), QStringLiteral("您的可用余额: --元"));
        QCOMPARE(viewModel.dataArray().at(1).size(), 1);
        QVERIFY(AutoTenderHomepageTableViewViewModel::notesText(std::nullopt).contains(QStringLiteral("可用余额大于--元")));
        AutoTenderDetail d = settings(1, 0, 0, 0, 0, 0, 0, "1");
        d.userMoney = QStringLiteral("0");
        d.minUseMoney = QStringLiteral("100.50");
        AccountModel account;
        account.useMoney = 25860.5;
        viewModel.takeAccount(account);
        viewModel.takeSettings(d);
        QCOMPARE(viewModel.minUseMoney, qint64(100));
        const QList<QStringList> rows = viewModel.dataArray();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).at(0), QStringLiteral("您的可用余额: 25,860.50元"));
        QCOMPARE(rows.at(1), QStringList({QStringLiteral("自动投标状态"), QStringLiteral("投标参数详情")}));
        QCOMPARE(rows.at(2), QStringList({QStringLiteral("自动投标记录")}));
        // A balance of 0 in the settings leaves the balance plain.
        QVERIFY(!viewModel.balanceTitleHtml().contains(QStringLiteral("color")));
        // A userMoney of 10 on the view model makes the balance title HTML carry a colour.
        viewModel.userMoney = 10;
        QVERIFY(viewModel.balanceTitleHtml().contains(QStringLiteral("color")));
        QVERIFY(AutoTenderHomepageTableViewViewModel::notesText(100).contains(QStringLiteral("可用余额大于100元")));
    }

    // Status 1 shows the success text, while 0 and 2 both show the failure text. Money uses
    // thousands separators and two decimals.
    void logRows_data()
    {
        QTest::addColumn<qint64>("status");
        QTest::addColumn<double>("money");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<QString>("amount");
        QTest::newRow("succeeded") << qint64(1) << 12000.5 << QStringLiteral("投标成功") << QStringLiteral("12,000.50");
        QTest::newRow("failed 0") << qint64(0) << 0.0 << QStringLiteral("投标失败") << QStringLiteral("0.00");
        QTest::newRow("failed 2") << qint64(2) << 800.0 << QStringLiteral("投标失败") << QStringLiteral("800.00");
    }
    void logRows()
    {
        QFETCH(qint64, status);
        QFETCH(double, money);
        QFETCH(QString, statusText);
        QFETCH(QString, amount);
        // addtime is sent in milliseconds with 999 extra. The row time must therefore drop the
        // fraction of a second rather than round up to the next second.
        const qint64 second = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)).toSecsSinceEpoch();
        const auto row = AutoTenderLogListCellViewModel::fromJson(QJsonObject{
            {"id", "1"}, {"uuid", "u"}, {"borrowName", "安鑫计划"}, {"tenderMoney", money}, {"status", status},
            {"remark", ""}, {"addtime", second * 1000 + 999}});
        // fromJson reads borrowName, status, tenderMoney and addtime. id, uuid and remark are
        // supplied but not checked here.
        QCOMPARE(row.titleName(), QStringLiteral("安鑫计划"));
        QCOMPARE(row.tenderStatus(), statusText);
        QCOMPARE(row.tenderAmount(), amount);
        QCOMPARE(row.tenderTime(), QStringLiteral("2024-05-06 07:08:09"));
    }
};

QUORVEL_TEST_MAIN(TestAutoTenderRules)
#include "tst_autotenderrules.moc"
