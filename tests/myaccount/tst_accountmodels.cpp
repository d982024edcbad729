// The account tab's pure parts: ring segments and shares, the header's view
// model, the gates' decisions, the title bar's threshold, the menu's filter,
// and the message and notice rows.
#include "myaccount/AccountMoneyGates.h"
#include "core/NSString_FormatNumber.h"
#include "myaccount/AccountOverviewViewModel.h"
#include "myaccount/MessageExpandTableViewCellViewModel.h"
#include "myaccount/MyAccountHeaderViewModel.h"
#include "myaccount/MyAccountInfoTableView.h"
#include "myaccount/NVMyAccountBottomView.h"
#include "myaccount/NoticeListViewModels.h"
#include "support/ScopedEnv.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using Outcome = AccountMoneyGates::Outcome;
using Shares = std::vector<double>;
// QFETCH and the data columns need std::vector<double> and the gates' Outcome known to Qt's
// meta-type system; without these two declarations the Shares and Outcome columns would not
// compile.
Q_DECLARE_METATYPE(Shares)
Q_DECLARE_METATYPE(Outcome)

// The unfolded row of a message with this body.
MessageExpandTableViewCellViewModel unfoldedMessageRow(const QString &content)
{
    // Only the body is set. The other fields keep their defaults, so the row's height depends on
    // the text alone.
    MessageModel message;
    message.content = content;
    auto row = MessageExpandTableViewCellViewModel::fromModel(message);
    // A folded row measures 44 whatever its body (see messageRow). Setting isExpended makes
    // cellHeight and shownContent count the body's lines.
    row.isExpended = true;
    return row;
}

// Pure functions only, with no window and no sandbox. Each data-driven slot is run once per row of
// its matching _data slot.
class TestAccountModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // As the rows read, with more than one share each segment is share × (1 − n × 0.005) long, and
    // the next starts 0.005 after it. For three shares the factor is 0.985: 0.5 × 0.985 = 0.4925,
    // then 0.4925 + 0.005 = 0.4975, then 0.4975 + 0.3 × 0.985 = 0.793, and the last ends at 0.995.
    // A single share takes no gap at all.
    void ringSegments_data()
    {
        QTest::addColumn<Shares>("nums");
        QTest::addColumn<Shares>("expected"); // start, end pairs
        QTest::newRow("three shares") << Shares{0.5, 0.3, 0.2} << Shares{0, 0.4925, 0.4975, 0.793, 0.798, 0.995};
        QTest::newRow("one share closes the ring") << Shares{1.0} << Shares{0, 1.0};
        QTest::newRow("one share short of the total") << Shares{0.6} << Shares{0, 0.6};
        QTest::newRow("two equal shares") << Shares{0.5, 0.5} << Shares{0, 0.495, 0.5, 0.995};
        QTest::newRow("no shares: grey ring") << Shares{} << Shares{};
    }
    void ringSegments()
    {
        QFETCH(Shares, nums);
        QFETCH(Shares, expected);
        // The colours are one per share and all alike, since only the geometry is checked here.
        const std::vector<QColor> colors(nums.size(), Qt::red);
        const std::vector<RingSegment> segments = AccountOverviewViewModel::ringSegments(nums, colors, 0.005, 1.0);
        // Two expected numbers per segment. No shares gives no segments, which leaves the plain
        // grey ring.
        QCOMPARE(segments.size() * 2, expected.size());
        for (size_t i = 0; i < segments.size(); ++i) {
            // A tolerance, not equality, because the starts and ends are sums of scaled doubles.
            QVERIFY2(std::abs(segments[i].start - expected[2 * i]) < 1e-6, qPrintable(QString::number(segments[i].start)));
            QVERIFY2(std::abs(segments[i].end - expected[2 * i + 1]) < 1e-6, qPrintable(QString::number(segments[i].end)));
            // Every stroke grows at one rate: its animation lasts as long as its end is far.
            QVERIFY(std::abs(segments[i].duration - segments[i].end) < 1e-6);
        }
    }

    // Each expected share is part ÷ total, with zero and negative parts dropped, sorted largest
    // first. Equal shares keep the available, frozen, collect order. firstColour indexes the
    // colour list built at the end of the test.
    void shares_data()
    {
        QTest::addColumn<double>("use");
        QTest::addColumn<double>("frozen");
        QTest::addColumn<double>("collect");
        QTest::addColumn<double>("total");
        QTest::addColumn<Shares>("expected"); // after dropping zeros and sorting
        QTest::addColumn<int>("firstColour"); // 0 available, 1 frozen, 2 collect, -1 none
        QTest::newRow("all parts") << 50.0 << 30.0 << 20.0 << 100.0 << Shares{0.5, 0.3, 0.2} << 0;
        // 10, 20 and 70 of 100 give 0.7, 0.2 and 0.1, so the collect colour (index 2) comes first.
        QTest::newRow("largest first") << 10.0 << 20.0 << 70.0 << 100.0 << Shares{0.7, 0.2, 0.1} << 2;
        QTest::newRow("equal keep row order") << 0.0 << 50.0 << 50.0 << 100.0 << Shares{0.5, 0.5} << 1;
        QTest::newRow("only available") << 100.0 << 0.0 << 0.0 << 100.0 << Shares{1.0} << 0;
        QTest::newRow("all zero: grey") << 0.0 << 0.0 << 0.0 << 0.0 << Shares{} << -1;
        // The server's total can be 0 while parts are not: no division by zero, a grey ring.
        QTest::newRow("zero total") << 40.0 << 10.0 << 0.0 << 0.0 << Shares{} << -1;
        // A negative total is treated like a zero one: no shares at all, not negative or infinite
        // ones.
        QTest::newRow("negative total") << 40.0 << 10.0 << 0.0 << -5.0 << Shares{} << -1;
        // A part larger than the total is one whole ring at most.
        QTest::newRow("part above total clamped") << 150.0 << 0.0 << 0.0 << 100.0 << Shares{1.0} << 0;
        // The negative frozen part is dropped rather than taken off, so the available 100 of 100
        // still fills the ring.
        QTest::newRow("negative part dropped") << 100.0 << -20.0 << 0.0 << 100.0 << Shares{1.0} << 0;
    }
    void shares()
    {
        QFETCH(double, use);
        QFETCH(double, frozen);
        QFETCH(double, collect);
        QFETCH(double, total);
        QFETCH(Shares, expected);
        QFETCH(int, firstColour);
        AccountModel model;
        model.useMoney = use;
        model.noUseMoney = frozen;
        model.toCollectMoney = collect;
        model.investingAmount = collect;
        model.totalMoney = total;
        const AccountOverviewViewModel vm = AccountOverviewViewModel::initWithModel(model);
        QCOMPARE(vm.nums.size(), expected.size());
        QCOMPARE(vm.colors.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            // No share may be inf or NaN, whatever the total was.
            QVERIFY(std::isfinite(vm.nums[i]));
            QVERIFY(std::abs(vm.nums[i] - expected[i]) < 1e-9);
        }
        const QList<QColor> colours{AccountOverviewViewModel::availableColor(), AccountOverviewViewModel::frozenColor(),
                                    AccountOverviewViewModel::collectColor()};
        // The rows with no shares have no first colour to compare.
        if (firstColour >= 0)
            QCOMPARE(vm.colors.front(), colours[firstColour]);
        // The start angle is 0.5 plus the first, largest share. For "largest first" that is 0.5 +
        // 0.7 = 1.2, and with no shares it is 0.5.
        QCOMPARE(vm.startAngle(), expected.empty() ? 0.5 : expected.front() + 0.5);
        // Even a clamped or reordered set of shares must give segments inside 0…1, each with start
        // ≤ end.
        for (const RingSegment &segment : vm.ringSegments()) {
            QVERIFY(segment.start >= 0 && segment.end <= 1.0 && segment.start <= segment.end);
        }
    }

    // Here the figures are grouped by thousands with two decimals (1234567.8 → "1,234,567.80"),
    // unlike the header's ungrouped figures. The list always has three rows in a fixed order, even
    // when frozen is 0, which the ring would drop.
    void overviewRows()
    {
        AccountModel model;
        model.totalMoney = 1234567.8;
        model.useMoney = 25860.5;
        model.noUseMoney = 0;
        model.toCollectMoney = 51250;
        const AccountOverviewViewModel vm = AccountOverviewViewModel::initWithModel(model);
        QCOMPARE(vm.totalNum, QStringLiteral("1,234,567.80"));
        QCOMPARE(vm.describe, QStringLiteral("总资产(元)"));
        QCOMPARE(vm.listType.size(), 3);
        QCOMPARE(vm.listType[0].value("describe").toString(), QStringLiteral("可用余额(元)"));
        QCOMPARE(vm.listType[0].value("number").toString(), QStringLiteral("25,860.50"));
        QCOMPARE(vm.listType[1].value("describe").toString(), QStringLiteral("冻结金额(元)"));
        QCOMPARE(vm.listType[1].value("number").toString(), QStringLiteral("0.00"));
        QCOMPARE(vm.listType[2].value("describe").toString(), QStringLiteral("待收总额(元)"));
        QCOMPARE(vm.listType[2].value("color").value<QColor>(), QColor(0xFE, 0x98, 0x37));
        QVERIFY(vm.listType[2].value("other").toList().isEmpty());
    }

    // Only a profile name of exactly 11 characters is masked: its first three, then "****", then
    // its last four. Any other length, empty included, falls back to the model's hideMobilePhone.
    void headerName_data()
    {
        QTest::addColumn<QString>("profileName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("11 characters") << "13800138000" << "138****8000";
        QTest::newRow("10 characters") << "1380013800" << "138****0000";
        QTest::newRow("12 characters") << "138001380001" << "138****0000";
        QTest::newRow("empty") << "" << "138****0000";
        // Counted in characters: a pair is one, and neither end is cut inside it.
        QTest::newRow("11 characters with pairs") << "𠮷一二三四五六七八九𠮷" << "𠮷一二****七八九𠮷";
        // Ten characters take eleven UTF-16 units here. Length is counted in characters, so this
        // row falls back to hideMobilePhone.
        QTest::newRow("11 units, 10 characters") << "𠮷一二三四五六七八九" << "138****0000";
    }
    void headerName()
    {
        QFETCH(QString, profileName);
        QFETCH(QString, expected);
        AccountModel model;
        model.hideMobilePhone = QStringLiteral("138****0000");
        // userName is the profile name masked, or hideMobilePhone when that name is not 11
        // characters.
        QCOMPARE(MyAccountHeaderViewModel::initViewModel(model, profileName).userName, expected);
    }

    // The header prints two decimals without grouping. The amount is kept in double precision, so
    // 12345678.91 keeps its last two digits.
    void headerFigures_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0.00";
        QTest::newRow("half") << 12.5 << "12.50";
        QTest::newRow("no grouping") << 25860.5 << "25860.50";
        // Single precision would print 12345679.00.
        QTest::newRow("large amount keeps its fen") << 12345678.91 << "12345678.91";
    }
    void headerFigures()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        AccountModel model;
        model.totalMoney = value;
        model.useMoney = value;
        model.earnAmount = value;
        model.todayEarnAmount = value;
        const MyAccountHeaderViewModel vm = MyAccountHeaderViewModel::initViewModel(model, QString());
        // All four header figures go through the same figure() formatter, so one expected string
        // covers them all.
        for (const std::optional<double> &figure : {vm.total, vm.useMoney, vm.allProfit, vm.yestodayProfit})
            QCOMPARE(MyAccountHeaderViewModel::figure(figure), expected);
    }

    // Before an account answer no figure is known: each reads as the home
    // page's dash, never as an amount; a known zero is 0.00 (above).
    void figuresNotKnownYet()
    {
        // A default-constructed view model has all four optionals empty; no answer has filled
        // them.
        const MyAccountHeaderViewModel empty;
        for (const std::optional<double> &figure : {empty.total, empty.useMoney, empty.allProfit, empty.yestodayProfit})
            QCOMPARE(MyAccountHeaderViewModel::figure(figure), QStringLiteral("----"));
        QCOMPARE(FormatNumber::unknownFigure(), QStringLiteral("----"));
        // With no model at all there are dashes everywhere, the list keeps its three rows, and
        // there are no shares, so the ring stays grey.
        const AccountOverviewViewModel none = AccountOverviewViewModel::initWithModel(std::nullopt);
        QCOMPARE(none.totalNum, QStringLiteral("----"));
        QCOMPARE(none.listType.size(), 3);
        for (const QVariantMap &row : none.listType)
            QCOMPARE(row.value(QStringLiteral("number")).toString(), QStringLiteral("----"));
        QVERIFY(none.nums.empty());
        // An answer of zeros is known: zeros.
        const AccountOverviewViewModel zeros = AccountOverviewViewModel::initWithModel(AccountModel{});
        QCOMPARE(zeros.totalNum, QStringLiteral("0.00"));
        QCOMPARE(zeros.listType.at(0).value(QStringLiteral("number")).toString(), QStringLiteral("0.00"));
    }

    // A count of 0 gives no dot and a count of 1 gives one.
    void unreadDot()
    {
        AccountModel model;
        QVERIFY(!MyAccountHeaderViewModel::initViewModel(model, {}).hasNewMsg);
        model.unreadMessageCount = 1;
        QVERIFY(MyAccountHeaderViewModel::initViewModel(model, {}).hasNewMsg);
    }

    // Inputs are the state and error code of the state request, then the card count and the
    // password flag. Recharge opens whenever the state is 1. Withdraw checks the card first: with
    // no card and no password, the row expects BindCard. A bankNum of 2 counts as having a card.
    void gates_data()
    {
        QTest::addColumn<qint64>("state");
        QTest::addColumn<qint64>("errCode");
        QTest::addColumn<qint64>("bankNum");
        QTest::addColumn<qint64>("payPwd");
        QTest::addColumn<Outcome>("recharge");
        QTest::addColumn<Outcome>("withdraw");
        QTest::newRow("ready") << 1LL << 1LL << 1LL << 1LL << Outcome::Open << Outcome::Open;
        QTest::newRow("no card, no password") << 1LL << 1LL << 0LL << 0LL << Outcome::Open << Outcome::BindCard;
        QTest::newRow("card, no password") << 1LL << 1LL << 2LL << 0LL << Outcome::Open << Outcome::SetPayPassword;
        // A state other than 1 blocks both ways, whether the account is unverified (100), the
        // request failed (−2) or the server refused (545).
        QTest::newRow("identity not verified") << 100LL << 1LL << 1LL << 1LL << Outcome::Nothing << Outcome::Nothing;
        QTest::newRow("request failed") << 0LL << -2LL << 1LL << 1LL << Outcome::Nothing << Outcome::Nothing;
        QTest::newRow("server refused") << 0LL << 545LL << 0LL << 0LL << Outcome::Nothing << Outcome::Nothing;
    }
    void gates()
    {
        QFETCH(qint64, state);
        QFETCH(qint64, errCode);
        QFETCH(qint64, bankNum);
        QFETCH(qint64, payPwd);
        QFETCH(Outcome, recharge);
        QFETCH(Outcome, withdraw);
        SecurityInfoModel security;
        security.bankNum = bankNum;
        security.hasSetPayPwd = payPwd;
        QCOMPARE(AccountMoneyGates::rechargeOutcome(state, errCode), recharge);
        QCOMPARE(AccountMoneyGates::withdrawOutcome(security, state, errCode), withdraw);
    }

    // The threshold scales with the width: −330 at 375, and 330 × 320 ÷ 375 = 281.6 and 330 × 414
    // ÷ 375 = 364.32 for the others. An offset at or below it gives alpha 0, anything above gives
    // 1, and pulling further down stays 0.
    void titleBar_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("alpha");
        QTest::newRow("375 at rest") << 375 << -330.0 << 0.0;
        QTest::newRow("375 pushed up") << 375 << -329.0 << 1.0;
        QTest::newRow("375 pulled down") << 375 << -400.0 << 0.0;
        QTest::newRow("320 at rest") << 320 << -281.6 << 0.0;
        QTest::newRow("320 past threshold") << 320 << -279.0 << 1.0;
        QTest::newRow("414 at rest") << 414 << -364.32 << 0.0;
        QTest::newRow("414 pushed up") << 414 << -363.0 << 1.0;
    }
    void titleBar()
    {
        QFETCH(int, width);
        QFETCH(double, offset);
        QFETCH(double, alpha);
        QCOMPARE(MyAccountInfoTableView::titleAlphaForOffset(offset, width), alpha);
    }

    // Rows of square items a third of the width wide fill the grid exactly:
    // two rows for six items or fewer, three above.
    void gridHeight_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("items");
        QTest::addColumn<double>("height");
        QTest::newRow("320, seven") << 320 << 7 << 320.0;
        QTest::newRow("320, six") << 320 << 6 << 640.0 / 3;
        QTest::newRow("375, seven") << 375 << 7 << 375.0;
        QTest::newRow("375, six") << 375 << 6 << 250.0;
        QTest::newRow("414, seven") << 414 << 7 << 414.0;
        QTest::newRow("414, five") << 414 << 5 << 276.0;
    }
    // QCOMPARE on doubles is fuzzy, so 640 ÷ 3 matches the computed height without exact equality.
    void gridHeight()
    {
        QFETCH(int, width);
        QFETCH(int, items);
        QFETCH(double, height);
        QCOMPARE(NVMyAccountBottomView::gridHeightForWidth(width, items), height);
        // The account tab's row on a screen that wide, with the menu's seven items.
        if (items != 7)
            return;
        // The window-size variable is set only while windowSize lives, so the table below is built
        // for this width and a height of 667.
        const ScopedEnv windowSize("QUORVEL_WINDOW_SIZE", QStringLiteral("%1x667").arg(width).toLatin1());
        MyAccountInfoTableView table;
        table.cellForRow(&table, IndexPath(0, 0));
        QCOMPARE(table.heightForRow(&table, IndexPath(0, 0)), height);
        // The cells' edges meet and reach the far side.
        NVMyAccountBottomView grid(QRect(0, 0, width, int(height)));
        // Nine cells for seven items. The grid is rounded up to whole rows of three, and two of
        // the cells are blanks.
        QCOMPARE(grid.cellCount(), 9);
        // Only direct children named gridCell plus one digit are counted.
        const QList<QWidget *> cells = grid.findChildren<QWidget *>(QRegularExpression(QStringLiteral("^gridCell\\d$")),
                                                                   Qt::FindDirectChildrenOnly);
        QCOMPARE(cells.size(), 9);
        int right = 0;
        for (QWidget *cell : cells)
            right = std::max(right, cell->geometry().right() + 1);
        QCOMPARE(right, width);
    }

    // The menu's seven titles, and how filtering by title treats a missing title and a title that
    // appears twice.
    void menuGrid()
    {
        NVMyAccountBottomView grid(QRect(0, 0, 375, 375));
        QStringList titles;
        for (const QVariantMap &item : grid.iconAndTitleArray())
            titles << item.value("title").toString();
        QCOMPARE(titles, (QStringList{"资产统计", "投资记录", "资金记录", "回款计划", "充提记录", "我要转让", "我的红包"}));
        QCOMPARE(grid.cellCount(), 9);

        // A title that no item has leaves all seven items in place.
        grid.baseAppconfigFillterModuleWithTitile(QStringLiteral("不存在"));
        QCOMPARE(grid.iconAndTitleArray().size(), 7);

        // The list is set to [资产统计, 投资记录, 资产统计] to see which copy the filter takes out.
        QList<QVariantMap> twice = grid.iconAndTitleArray().mid(0, 2);
        twice << twice.first();
        grid.setIconAndTitleArray(twice);
        // Only one copy goes, the first: [投资记录, 资产统计] is left. Two items still make two rows of
        // three, so six cells.
        grid.baseAppconfigFillterModuleWithTitile(QStringLiteral("资产统计"));
        QCOMPARE(grid.iconAndTitleArray().size(), 2);
        QCOMPARE(grid.iconAndTitleArray().last().value("title").toString(), QStringLiteral("资产统计"));
        QCOMPARE(grid.cellCount(), 6);
    }

    // Only the exact "<br/>" becomes a line break; "<br />" and "</br>" are kept as written.
    // addTime is in milliseconds, and the row drops the extra 123 before formatting.
    void messageRow()
    {
        MessageModel message;
        message.id = QStringLiteral("9");
        message.title = QStringLiteral("回款");
        message.content = QStringLiteral("第一行<br/>第二行<br />第三行</br>");
        message.addTime = 1717200000123LL;
        const auto vm = MessageExpandTableViewCellViewModel::fromModel(message);
        QCOMPARE(vm.content, QStringLiteral("第一行\n第二行<br />第三行</br>"));
        QCOMPARE(vm.addTime, QDateTime::fromSecsSinceEpoch(1717200000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // isUnread() holds for the default status the test never sets.
        QVERIFY(vm.isUnread());
        // A folded row is 44 high at any length. An unfolded one adds its text lines to 44 + 8 +
        // 35.
        QCOMPARE(vm.cellHeight(375), 44);
        auto unfolded = vm;
        unfolded.isExpended = true;
        QVERIFY(unfolded.cellHeight(375) > 44 + 8 + 35);
    }

    // A message a row can show, however long, shows whole, and its unfolded
    // row is as tall as the whole text's lines in the system font of size 13
    // (hundred-odd lines included). Where no run is too long for a line, they
    // are the lines a layout that wraps at words makes; an address whose 400
    // letters hold no place a line may end takes as many lines as the width
    // holds of its letters (one advance each), none past the row's edge.
    void messagesARowHoldsShowWhole_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("letters"); // the "a"s that end the text, no line may end among them
        QTest::newRow("one line") << QStringLiteral("您投资的安鑫计划第2期回款已到账，请注意查收。") << 0;
        QTest::newRow("lines") << QStringLiteral("恭喜您获得新手红包<br/>有效期30天，投资时可抵扣。<br/><br/>详情见我的红包。") << 0;
        QTest::newRow("words") << QStringLiteral("Your repayment of 1,020.00 has arrived. ").repeated(40) << 0;
        QTest::newRow("a long address") << QStringLiteral("https://example.com/") + QStringLiteral("a").repeated(400) << 400;
        QTest::newRow("3,000 characters") << QStringLiteral("您的出借已成交，").repeated(375) << 0;
        QTest::newRow("150 short lines") << QStringLiteral("第1期回款<br/>").repeated(150) << 0;
    }
    void messagesARowHoldsShowWhole()
    {
        QFETCH(QString, content);
        QFETCH(int, letters);
        const auto vm = unfoldedMessageRow(content);
        // The same "<br/>" replacement the row applies, so the expected text and its line count
        // match what the row shows.
        const QString text = QString(content).replace(QStringLiteral("<br/>"), QStringLiteral("\n"));
        QFont font;
        font.setPixelSize(13);
        const QFontMetricsF metrics(font);
        for (const int screenWidth : {320, 375, 414}) {
            QCOMPARE(vm.shownContent(screenWidth), text);
            // The body is laid out 30 pixels narrower than the screen.
            const int width = screenWidth - 30;
            QString lines = text;
            int flags = Qt::TextWordWrap;
            if (letters > 0) {
                // Its words on a line, then its letters, as many a line as fit.
                const int perLine = int(width / metrics.horizontalAdvance(QLatin1Char('a')));
                QVERIFY(metrics.horizontalAdvance(QString(perLine, QLatin1Char('a'))) <= width);
                // The text before the run is its own line (wrapped at words if need be), and each
                // later line holds at most perLine letters. The last line holds the rest.
                QStringList shown{text.chopped(letters)};
                for (int left = letters; left > 0; left -= perLine)
                    shown << QString(std::min(left, perLine), QLatin1Char('a'));
                lines = shown.join(QLatin1Char('\n'));
                // The lines are already broken by hand, so no wrapping flag is used; wrapping
                // would move the letters again.
                flags = 0;
            }
            // A 100000-pixel height leaves the bounding rectangle free to grow, so even 150 lines
            // are measured in full.
            const QRect whole = QFontMetrics(font).boundingRect(QRect(0, 0, width, 100000),
                                                                flags | Qt::AlignLeft | Qt::AlignTop, lines);
            // The unfolded height is the body's laid-out height plus the fixed 44, 8 and 35.
            QCOMPARE(vm.cellHeight(screenWidth), whole.height() + 44 + 8 + 35);
        }
    }

    // A server's message of any size and shape: the unfolded row measures and
    // lays out no more than its 200 lines can hold, its first lines ending in
    // "…", whatever the body's size. Within 375 − 30 = 345 pixels no
    // character that shows is narrower than 2: at most 200 × (345 / 2 + 1) =
    // 34,600 characters are laid out, and a line is never twice the font's
    // size (13) tall.
    void messagesPastARowAreCut_data()
    {
        QTest::addColumn<QString>("content");
        // Each row repeats a pattern to about a million characters (mb ÷ the pattern's length),
        // far more than 200 lines hold.
        const int mb = 1024 * 1024;
        QTest::newRow("1 MB of <br/>") << QStringLiteral("<br/>").repeated(mb / 5);
        QTest::newRow("1 MB of <br>") << QStringLiteral("<br>").repeated(mb / 4);
        QTest::newRow("1 MB without blanks") << QStringLiteral("a:").repeated(mb / 2);
        QTest::newRow("1 MB of Chinese") << QStringLiteral("余额不足").repeated(mb / 4);
        QTest::newRow("1 MB of words") << QStringLiteral("word ").repeated(mb / 5);
        QTest::newRow("many short lines") << QStringLiteral("第1期<br/>").repeated(mb / 8);
        // 𠮷 is a surrogate pair. The replacement-character check below catches a cut that splits
        // one.
        QTest::newRow("1 MB of pairs") << QStringLiteral("𠮷").repeated(mb / 2);
        // One line more than the 200 the row lays out, so even short text must be cut.
        QTest::newRow("201 short lines") << QStringLiteral("第1期回款<br/>").repeated(200) + QStringLiteral("第201期回款");
    }
    void messagesPastARowAreCut()
    {
        QFETCH(QString, content);
        const auto vm = unfoldedMessageRow(content);
        const QString shown = vm.shownContent(375);
        // The +1 is the "…" that follows the at most 34,600 laid-out characters.
        QVERIFY2(shown.size() <= 34600 + 1, qPrintable(QString::number(shown.size())));
        QVERIFY(shown.endsWith(QChar(0x2026)));
        // Fewer than 200 breaks means at most 200 lines.
        QVERIFY(shown.count(QLatin1Char('\n')) < 200);
        QVERIFY(!shown.contains(QChar::ReplacementCharacter));
        // The message's own characters, from its start.
        const auto squeezed = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
        QVERIFY(squeezed(vm.content).startsWith(squeezed(shown.chopped(1))));
        const int height = vm.cellHeight(375);
        // The ceiling is 200 lines × 2 × 13 plus the fixed 87, which is 5287.
        QVERIFY2(height > 44 + 8 + 35 && height <= 200 * 2 * 13 + 44 + 8 + 35, qPrintable(QString::number(height)));
    }

    // The notice's createTime is in seconds, unlike a message's milliseconds, and the row shows
    // the date only.
    void noticeRow()
    {
        NoticeModel notice;
        notice.noticeName = QStringLiteral("公告");
        notice.createTime = 1717200000;
        const NoticeListCellViewModel vm(notice);
        QCOMPARE(vm.noticeTime(), QDateTime::fromSecsSinceEpoch(1717200000).toString(QStringLiteral("yyyy-MM-dd")));
    }
};

QUORVEL_TEST_MAIN(TestAccountModels)
#include "tst_accountmodels.moc"
