// What the detail shows of an answer, without a server: the invest bar's user
// status in its order, the detail rows, and the header's figures and places.
#include "core/NvAppSkinColor.h"
#include "invest/InvestScenes.h"
#include "invest/InvestTenderViewHeaderCell.h"
#include "invest/ProductDetailHeaderView.h"
#include "invest/TenderDetailModel.h"
#include "support/LabelText.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

namespace {

// Base product for every test in this file. repayType "2" gives "一次性还款". minAmount 1000 with
// maxAmount 0 gives "1,000元 ~ 无限制". remainAmount 5000 gives "5,000.00元", tenderTimes 12 gives
// "12笔", and progress 95 gives "95.00%".
BorrowDetailModel product()
{
    BorrowDetailModel m;
    m.id = QStringLiteral("1001");
    m.uuid = QStringLiteral("u-1001");
    m.apr = 12.5;
    m.amount = 100000;
    m.timeType = QStringLiteral("0");
    m.timeLimit = 6;
    m.progress = 95;
    m.status = QStringLiteral("11");
    m.remainAmount = 5000;
    m.minAmount = 1000;
    m.maxAmount = 0;
    m.repayType = QStringLiteral("2");
    m.tenderTimes = 12;
    m.canTender = 1;
    return m;
}

} // namespace

// Lets the optional detail model be a QTest data column in headerCellTexts_data.
Q_DECLARE_METATYPE(std::optional<TenderDetailModel>)

class TestDetailModel : public QObject
{
    Q_OBJECT
    // No server list of repayment texts: the built-in ones show.
    TestAppHome m_home;

private Q_SLOTS:
    // QtTest runs this once before the first test function, so the detail scenes are registered
    // for all of them.
    void initTestCase() { registerProductDetailScenes(); }

    // Tested in this order: newcomers only, count-down, withdrawn, open.
    void userStatusOrder_data()
    {
        // The expected userStatus is 7 for newcomers only, 6 for a count-down, and the status
        // number itself (59) for a withdrawn product. Otherwise it is 4.
        QTest::addColumn<qint64>("newbieOnly");
        QTest::addColumn<qint64>("canTender");
        QTest::addColumn<qint64>("timeToStart");
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("userStatus");
        QTest::newRow("newcomers only beats the count-down") << qint64(1) << qint64(0) << qint64(600) << "59" << qint64(7);
        // The newcomer flag gives 7 only together with canTender 0; with canTender 1 the product
        // counts as open.
        QTest::newRow("newcomer product for a newcomer") << qint64(1) << qint64(1) << qint64(0) << "11" << qint64(4);
        QTest::newRow("count-down beats withdrawn") << qint64(0) << qint64(0) << qint64(1) << "59" << qint64(6);
        QTest::newRow("withdrawn") << qint64(0) << qint64(1) << qint64(0) << "59" << qint64(59);
        QTest::newRow("open") << qint64(0) << qint64(1) << qint64(0) << "11" << qint64(4);
        // canTender 0 alone, without the newcomer flag or a count-down, still gives 4.
        QTest::newRow("may not invest, not for newcomers") << qint64(0) << qint64(0) << qint64(0) << "11" << qint64(4);
    }
    void userStatusOrder()
    {
        QFETCH(qint64, newbieOnly);
        QFETCH(qint64, canTender);
        QFETCH(qint64, timeToStart);
        QFETCH(QString, status);
        QFETCH(qint64, userStatus);
        BorrowDetailModel m = product();
        m.newbieOnly = newbieOnly;
        m.canTender = canTender;
        m.timeToStart = timeToStart;
        m.status = status;
        QCOMPARE(productUserStatus(m), userStatus);
    }

    void productRows()
    {
        const auto model = TenderDetailModel::initWithdata(product());
        QVERIFY(model);
        // dataArry holds the rows of values, indexed by row and then column; value() gives an
        // empty result for an index out of range.
        QCOMPARE(model->dataArry.value(0).value(0), QStringLiteral("一次性还款"));
        QCOMPARE(model->dataArry.value(0).value(2), QStringLiteral("1,000元 ~ 无限制"));
        QCOMPARE(model->dataArry.value(0).value(3), QStringLiteral("5,000.00元"));
        // The second row starts with a single-space entry before the number of investments.
        QCOMPARE(model->dataArry.value(1), (QStringList{" ", "12笔"}));
        BorrowDetailModel capped = product();
        capped.maxAmount = 50000;
        // A set maxAmount shows without grouping or decimals ("50000元"), while the minimum is
        // grouped ("1,000元").
        QCOMPARE(TenderDetailModel::initWithdata(capped)->dataArry.value(0).value(2), QStringLiteral("1,000元 ~ 50000元"));
        // Both builders return an empty optional for an empty input.
        QVERIFY(!TenderDetailModel::initWithdata(std::nullopt));
        QVERIFY(!TenderDetailModel::initWithBond(std::nullopt));
    }

    void claimRows()
    {
        CreditAssignmentDetailModel c;
        c.borrowRepayType = QStringLiteral("1");
        c.remainAmount = 15000;
        c.minBondMoney = 100;
        c.tenderTimes = 3;
        const auto model = TenderDetailModel::initWithBond(c);
        QVERIFY(model);
        // Claims use their own four titles, and amounts there show with two decimals.
        QCOMPARE(model->titleArry.value(0), (QStringList{"回款方式", "发布时间", "剩余可投", "起投金额"}));
        QCOMPARE(model->dataArry.value(0).value(2), QStringLiteral("15,000.00元"));
        QCOMPARE(model->dataArry.value(0).value(3), QStringLiteral("100.00元"));
        QCOMPARE(model->dataArry.value(1).value(1), QStringLiteral("3笔"));
    }

    // The header cell's four figures, "text|black part" ("" when nothing is black).
    void headerCellTexts_data()
    {
        QTest::addColumn<std::optional<TenderDetailModel>>("model");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("apr");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("lower");

        // A product's amount shows unformatted ("100000"), while a claim's shows grouped with two
        // decimals. Only the term and the minimum have a black part.
        QTest::newRow("product in months") << TenderDetailModel::initWithdata(product()) << "100000|" << "12.5%|"
                                           << "投资期限 6 个月|6" << "起购金额 1000 元|1000";
        BorrowDetailModel days = product();
        days.timeType = QStringLiteral("1");
        days.timeLimit = 0;
        days.apr = 12;
        // In days with timeLimit 0 the number is left out, leaving two spaces and no black part.
        QTest::newRow("product in days, no term") << TenderDetailModel::initWithdata(days) << "100000|" << "12%|"
                                                  << "投资期限  天|" << "起购金额 1000 元|1000";
        CreditAssignmentDetailModel c;
        c.amount = 20000;
        c.borrowApr = 11.5;
        c.remainDays = 245;
        c.apr = 8.5;
        // For a claim the rate figure comes from borrowApr (11.5) and the lower line shows apr
        // (8.5) as the discount rate.
        QTest::newRow("claim") << TenderDetailModel::initWithBond(c) << "20,000.00|" << "11.5%|" << "剩余期限 245 天|245"
                               << "折让率 8.5%|8.5%";
    }
    void headerCellTexts()
    {
        QFETCH(std::optional<TenderDetailModel>, model);
        QVERIFY(model);
        // Joins the text and, after "|", the parts drawn in plain black with no point size of
        // their own, comma-separated.
        auto describe = [](const AttributedText &text) {
            QStringList black;
            for (const AttributedText::Span &span : text.spans) {
                if (span.color == QColor(Qt::black) && !span.pointSize)
                    black << text.text.mid(span.start, span.length);
            }
            return text.text + QLatin1Char('|') + black.join(QLatin1Char(','));
        };
        QTEST(describe(model->BorrowingAmount), "amount");
        QTEST(describe(model->BorrowingApr), "apr");
        QTEST(describe(model->BorrowingTimeLimited), "term");
        QTEST(describe(model->BorrowinglowerAccount), "lower");

        // The cell puts them into its four labels.
        InvestTenderViewHeaderCell cell;
        // Each of the four labels gets the HTML of its styled text.
        cell.setModelData(model);
        QCOMPARE(cell.account()->text(), model->BorrowingAmount.toHtml());
        QCOMPARE(cell.tenderApr()->text(), model->BorrowingApr.toHtml());
        QCOMPARE(cell.timelimited()->text(), model->BorrowingTimeLimited.toHtml());
        QCOMPARE(cell.loweraccount()->text(), model->BorrowinglowerAccount.toHtml());
        QCOMPARE(cell.reuseIdentifier(), QStringLiteral("cell"));
        // The cell's inner view takes its background from the skin's auxiliary colour.
        QCOMPARE(cell.InvestTenderView()->palette().color(QPalette::Window), NvAppSkinColor::sharedInstance().auxiliaryColor());
    }

    // A styled row text (the header's and the product rows' figures) shows
    // its spans in colour and every character of its text as itself: a piece
    // from a server that looks like markup neither styles nor breaks the line.
    void styledTextShowsItsTextAsText_data()
    {
        QTest::addColumn<QString>("server");
        // One row for each named markup-shaped server string from ScreenTest::markupShapes(500).
        for (const auto &[name, text] : ScreenTest::markupShapes(500))
            QTest::newRow(qPrintable(name)) << text;
    }
    void styledTextShowsItsTextAsText()
    {
        QFETCH(QString, server);
        AttributedText text(QStringLiteral("起购金额 ") + server + QStringLiteral(" 元"));
        // emphasize finds the server piece in the text and gives that span the colour and a size
        // of 20; it must return true for the piece to count as found.
        QVERIFY(text.emphasize(server, QColor(0xff, 0x80, 0x00), 20));
        InvestTenderViewHeaderCell cell;
        QLabel *label = cell.loweraccount();
        text.showIn(label);
        cell.show();
        QCOMPARE(label->textFormat(), Qt::RichText);
        QTextDocument document;
        // Parsing the label's HTML back gives the original text, so markup characters in the
        // server piece were escaped, not rendered.
        document.setHtml(label->text());
        QCOMPARE(document.toPlainText(), text.text);
        QVERIFY(!ScreenTest::differsFromPlainText(label).isEmpty()); // the span's colour and size show
        QFont span = label->font();
        span.setPixelSize(20);
        // A height below two line spacings of the 20 px span font means the text stayed on one
        // line.
        QVERIFY2(label->sizeHint().height() < 2 * QFontMetrics(span).lineSpacing(), // one line
                 qPrintable(QString::number(label->sizeHint().height())));
    }

    void percentLabelPlace_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("constant");
        // Expected offsets for a width of 375: 95 % gives 308.25, 90 % gives 321.5 and 0 % gives
        // 20.
        QTest::newRow("95 %") << 95.0 << 308.25;
        QTest::newRow("90 %") << 90.0 << 321.5;
        QTest::newRow("0 %") << 0.0 << 20.0;
    }
    void percentLabelPlace()
    {
        QFETCH(double, progress);
        QFETCH(double, constant);
        QCOMPARE(ProductDetailHeaderView::persentLabelConstant(progress, 375), constant);
    }

    void productFigures()
    {
        BorrowDetailModel m = product();
        m.timeType = QStringLiteral("2");
        // timeType "2" titles the term in months. "1" titles it in days, where a timeLimit of 0
        // leaves the figure empty. Amounts show grouped with two decimals.
        ProductDetailHeaderView::Figures f = ProductDetailHeaderView::figuresFor(m);
        QCOMPARE(f.rightTitle, QStringLiteral("项目期限(月)"));
        QCOMPARE(f.rightDetail, QStringLiteral("6"));
        QCOMPARE(f.leftDetail, QStringLiteral("100,000.00"));
        QCOMPARE(f.midDetail, QStringLiteral("1,000.00"));
        m.timeType = QStringLiteral("1");
        m.timeLimit = 0;
        f = ProductDetailHeaderView::figuresFor(m);
        QCOMPARE(f.rightTitle, QStringLiteral("项目期限(天)"));
        QCOMPARE(f.rightDetail, QString()); // no digit for 0

        ProductDetailHeaderView header;
        header.resize(375, 268);
        // The header is sized and given type 0 before data goes in.
        header.initProductDetailHeaderViewWithType(0);
        header.updateDataWithBorrowModel(product());
        QCOMPARE(header.persentLabel()->text(), QStringLiteral("95.00%"));
        // The percent label's width is the same offset that persentLabelConstant gives for 95 % at
        // width 375.
        QCOMPARE(header.persentLabelW(), 308.25);
        // The progress bar takes the fraction (0.95), not the percentage.
        QVERIFY(qAbs(header.progressValue() - 0.95) < 1e-6);
        // "12.50%": the last three characters in the smaller type.
        const QString rate = header.aprLabel()->text();
        QVERIFY2(rate.contains(QStringLiteral("12.<span style=\"font-size:13px\">50%</span>")), qPrintable(rate));
    }

    void claimFigures()
    {
        CreditAssignmentDetailModel c;
        c.amount = 20000;
        c.remainDays = 245;
        c.apr = 11.8;
        c.borrowApr = 8.5;
        // For a claim, apr (11.8) fills the discount-rate figure and borrowApr (8.5) fills rate,
        // both with two decimals.
        const ProductDetailHeaderView::Figures f = ProductDetailHeaderView::figuresFor(c);
        QCOMPARE(f.leftTitle, QStringLiteral("债权总额(元)"));
        QCOMPARE(f.midTitle, QStringLiteral("剩余天数(天)"));
        QCOMPARE(f.rightTitle, QStringLiteral("折让率"));
        QCOMPARE(f.midDetail, QStringLiteral("245"));
        QCOMPARE(f.rightDetail, QStringLiteral("11.80%"));
        QCOMPARE(f.rate, QStringLiteral("8.50%"));
    }
};

QUORVEL_TEST_MAIN(TestDetailModel)
#include "tst_detailmodel.moc"
