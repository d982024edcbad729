/*
 * Checks the investment lists from model to screen. Row tests build products, claims and holdings
 * in memory, pass them through ProdulistViewModel, and compare the row texts as short strings made
 * by describe, which records each span's text, colour and point size. Cell tests load single rows
 * into the circle-style cell and check how names are cut and laid out per screen width, progress
 * against sold-out colours, and the newcomer mark. Tab tests open the product storyboard in the
 * window against the sandbox, wait for both pages' first ten rows, then check paging, failures and
 * row taps through the pages asked of each list path. Each test starts with a fresh App from init.
 */
#include "tst_productlists_support.h"

#include "invest/ProduListTableView.h"
#include "invest/ProductListCircleStyleCell.h"
#include "invest/ProductListVC.h"
#include "invest/ProductSegementVC.h"
#include "invest/ProdulistViewModel.h"
#include "invest/ProdulistViewCell.h"
#include "ui/UiImage.h"
#include "platform/Button.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "platform/TableViewCell.h"
#include "ui/CircleView.h"
#include "ui/CustomNavigationVC.h"
#include "support/ScopedEnv.h"

#include <QLabel>
#include <QtMath>

using namespace ProductTest;

// Registers the row model with the metatype system so rowTexts_data can carry it in a test column.
Q_DECLARE_METATYPE(ProduListViewCellModel)

namespace {

const QColor kBlack(Qt::black);
// Orange is the rate and status colour while on sale, and light grey (two thirds on each channel)
// once sold out. Black is the colour describe prints by name.
const QColor kOrange = QColor::fromRgbF(1.0, 0.5, 0.0);
const QColor kLightGray = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);

// Every product gets id 1001, uuid u-1001 and a short name, so tests vary only the term, minimum,
// rate, progress and newcomer flag. In the row texts, timeType "0" reads as months and "1" as
// days.
BorrowListItemModel product(const QString &timeType, qint64 timeLimit, double minAmount, double apr, double progress,
                            bool newbie = false)
{
    BorrowListItemModel item;
    item.id = QStringLiteral("1001");
    item.uuid = QStringLiteral("u-1001");
    item.name = QStringLiteral("稳盈宝");
    item.timeType = timeType;
    item.timeLimit = timeLimit;
    item.minAmount = minAmount;
    item.apr = apr;
    item.progress = progress;
    item.newbieOnly = newbie;
    return item;
}

ProduListViewCellModel productRow(const BorrowListItemModel &item)
{
    // A one-item list goes through setmodel, and its single row is kept.
    return ProdulistViewModel::setmodel({item}).front();
}

// "text|spanText@size" where size is 0 for colour only; "" for no span.
QString describe(const AttributedText &text)
{
    QStringList spans;
    for (const AttributedText::Span &span : text.spans) {
        // A span's colour prints as "black", as a hex name, or as "-" when the span sets none. The
        // point size prints as 0 when unset. For example, "项目期限 3 个月|3@black/0" is one black span
        // over "3" with no size of its own.
        QString colour = span.color.isValid() ? (span.color == kBlack ? QStringLiteral("black") : span.color.name())
                                              : QStringLiteral("-");
        spans.append(QStringLiteral("%1@%2/%3").arg(text.text.mid(span.start, span.length), colour)
                         .arg(span.pointSize.value_or(0)));
    }
    return text.text + QLatin1Char('|') + spans.join(QLatin1Char(','));
}

} // namespace

class TestProductLists : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;

    // The product tab as the tab bar shows it, both pages' first answers in.
    ProductSegementVC *openTab()
    {
        // The tab comes from the "product" storyboard and goes into the window under a custom
        // navigation controller, as the tab bar would show it.
        auto *tab = qobject_cast<ProductSegementVC *>(Storyboard::instantiateInitial(QStringLiteral("product")));
        if (!tab)
            return nullptr;
        Window::instance()->setRootViewController(new CustomNavigationVC(tab));
        Window::instance()->show();
        flushEvents();
        // The tab counts as ready only when each page holds ten rows, a full first page. Without
        // that within five seconds, the helper returns null and the caller's QVERIFY fails.
        const bool loaded = QTest::qWaitFor([&] {
            return page(tab, 0)->tableView()->dataArry().size() == 10 && page(tab, 1)->tableView()->dataArry().size() == 10;
        }, 5000);
        return loaded ? tab : nullptr;
    }
    static ProductListVC *page(ProductSegementVC *tab, int index)
    {
        return qobject_cast<ProductListVC *>(tab->pagedContainer()->page(index));
    }
    static bool settled(ProduListTableView *table)
    {
        // Settled means no page request is out. It waits up to five seconds and reports whether
        // that happened.
        return QTest::qWaitFor([table] { return !table->pages()->isRequestOut(); }, 5000);
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
    }
    void cleanup() { m_app.reset(); }

    void rowTexts_data()
    {
        QTest::addColumn<ProduListViewCellModel>("row");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("rate");

        // A month term gives its number a black span with no size, where a day term sets 16
        // points. The rate's span covers the whole-number part at 30 points, in the cell's own
        // colour ("-").
        QTest::newRow("months") << productRow(product("0", 3, 100, 12, 10)) << "项目期限 3 个月|3@black/0"
                                << "起购金额 100元|100@black/16" << "12.00%|12@-/30";
        QTest::newRow("days") << productRow(product("1", 30, 100, 12.5, 10)) << "项目期限 30 天|30@black/16"
                              << "起购金额 100元|100@black/16" << "12.50%|12@-/30";
        // A zero-day term and a minimum grouped as 1,000 carry no span at all.
        QTest::newRow("zero days, grouped minimum") << productRow(product("1", 0, 1000, 8.5, 10))
                                                     << "项目期限 0 天|" << "起购金额 1,000元|" << "8.50%|8@-/30";
        // A zero month term drops the number from the text, leaving two spaces between the words.
        QTest::newRow("zero months") << productRow(product("0", 0, 100, 8.5, 10)) << "项目期限  个月|"
                                     << "起购金额 100元|100@black/16" << "8.50%|8@-/30";

        // The minimum in the money text without zero cents, its span the
        // whole yuan (half away from zero) where that text occurs; the rate
        // as QString::asprintf writes "%.2f" (an exact tie away from zero).
        QTest::newRow("minimum with cents, rate a tie")
            << productRow(product("0", 6, 100.5, 12.125, 10)) << "项目期限 6 个月|6@black/0" << "起购金额 100.5元|"
            << "12.13%|12@-/30";
        // 1.005 reads 1.01, with a span over the whole yuan 1. 2.675 is stored a little below its
        // text as a double, so "%.2f" writes 2.67.
        QTest::newRow("minimum 1.005, rate below its text") << productRow(product("1", 7, 1.005, 2.675, 10))
                                                            << "项目期限 7 天|7@black/16" << "起购金额 1.01元|1@black/16"
                                                            << "2.67%|2@-/30";
        QTest::newRow("minimum half a cent, rate half a hundredth")
            << productRow(product("0", 12, 0.005, 0.125, 10)) << "项目期限 12 个月|12@black/0" << "起购金额 0.01元|0@black/16"
            << "0.13%|0@-/30";
        // A minimum of -0.0 reads 0, with no minus sign.
        QTest::newRow("minimum negative zero, rate zero") << productRow(product("0", 1, -0.0, 0, 10))
                                                          << "项目期限 1 个月|1@black/0" << "起购金额 0元|0@black/16"
                                                          << "0.00%|0@-/30";
        // 1e13 is grouped in full, and that text carries no span. Rate 100 reads 100.00 with a
        // three-digit span.
        QTest::newRow("minimum at the ceiling, rate 100") << productRow(product("1", 365, 1e13, 100, 10))
                                                          << "项目期限 365 天|365@black/16"
                                                          << "起购金额 10,000,000,000,000元|" << "100.00%|100@-/30";
        // 99.995 reaches 100.00 at two decimals, so its span covers 100. The minimum drops its
        // trailing zero and carries no span.
        QTest::newRow("minimum 12,345.60, rate 99.995") << productRow(product("0", 24, 12345.6, 99.995, 10))
                                                        << "项目期限 24 个月|24@black/0" << "起购金额 12,345.6元|"
                                                        << "100.00%|100@-/30";

        CreditAssignmentModel claim;
        claim.id = QStringLiteral("5001");
        claim.uuid = QStringLiteral("u-claim");
        claim.name = QStringLiteral("安鑫计划-转让1");
        claim.remainDays = 245;
        claim.apr = 8.5;
        claim.borrowApr = 11.5;
        claim.progress = 25;
        // A claim's second line is its discount rate, with the % inside the span, and its big rate
        // comes from borrowApr, not apr.
        QTest::newRow("claim") << ProdulistViewModel::setBondModel({claim}).front() << "剩余期限 245 天|245@black/0"
                               << "折让率 8.5%|8.5%@black/0" << "11.50%|11@-/30";
        claim.remainDays = 0;
        claim.apr = 0.0078125;
        claim.borrowApr = 8.875;
        // 0.0078125 is an exact tie at the sixth decimal and ends at 0.007812, not 0.007813. With
        // zero remaining days the term line has no span.
        QTest::newRow("claim, discount a tie at the sixth decimal")
            << ProdulistViewModel::setBondModel({claim}).front() << "剩余期限 0 天|" << "折让率 0.007812%|0.007812%@black/0"
            << "8.88%|8@-/30";

        SaleableBondModel holding;
        holding.borrowName = QStringLiteral("安鑫计划");
        holding.holdDays = 40;
        holding.remainMoney = 12345.6;
        holding.apr = 11.5;
        // A holding shows its remaining money always with cents, 12,345.60, and the span covers
        // the whole amount.
        QTest::newRow("holding") << ProdulistViewModel::setBondSellableModel({holding}).front()
                                 << "持有天数 40 天|40@black/0" << "可转让金额 12,345.60元|12,345.60@black/0"
                                 << "11.50%|11@-/30";
        holding.holdDays = 0;
        holding.remainMoney = 0.005;
        holding.apr = 0.625;
        // Half a cent of money reads 0.01, and a rate of 0.625 reads 0.63.
        QTest::newRow("holding of half a cent") << ProdulistViewModel::setBondSellableModel({holding}).front()
                                                << "持有天数 0 天|" << "可转让金额 0.01元|0.01@black/0" << "0.63%|0@-/30";
    }
    void rowTexts()
    {
        QFETCH(ProduListViewCellModel, row);
        QFETCH(QString, term);
        QFETCH(QString, second);
        QFETCH(QString, rate);
        QCOMPARE(describe(row.timeLimited), term);
        QCOMPARE(describe(row.loweraccount), second);
        QCOMPARE(describe(row.apr), rate);
    }

    void rowIdentifiersAndStates()
    {
        const ProduListViewCellModel full = productRow(product("0", 3, 100, 12, 100.0, true));
        // Progress of 100 marks a row sold out with the type text "已售罄"; 99.99 does not.
        QVERIFY(full.SoldOut);
        QCOMPARE(full.type, QStringLiteral("已售罄"));
        // The newcomer flag comes through as the int 1.
        QCOMPARE(full.newbieOnly, 1);
        QCOMPARE(full.id, QStringLiteral("1001"));
        QCOMPARE(full.uuid, QStringLiteral("u-1001"));
        QVERIFY(!productRow(product("0", 3, 100, 12, 99.99)).SoldOut);

        SaleableBondModel holding;
        holding.borrowName = QStringLiteral("安鑫计划");
        holding.uuid = QStringLiteral("u-h");
        holding.borrowId = QStringLiteral("1005");
        holding.kfid = QStringLiteral("kf-9");
        holding.borrowTenderId = QStringLiteral("t-77");
        holding.type = QStringLiteral("2");
        holding.remainMoney = 3000;
        // A holding row keeps the holding's ids, type and remaining money, and leaves the row id
        // empty.
        const ProduListViewCellModel row = ProdulistViewModel::setBondSellableModel({holding}).front();
        QCOMPARE(row.borrowId, QStringLiteral("1005"));
        QCOMPARE(row.kfid, QStringLiteral("kf-9"));
        QCOMPARE(row.borrowTenderId, QStringLiteral("t-77"));
        QCOMPARE(row.type, QStringLiteral("2"));
        QCOMPARE(row.remainMoney, 3000.0);
        QVERIFY(row.id.isEmpty());
        QVERIFY(!row.SoldOut);

        NvPagedData<BorrowListItemModel> page;
        page.currentPage = 2;
        page.pageCount = 3;
        page.dataArray = {product("0", 3, 100, 12, 1), product("1", 7, 100, 9, 2)};
        // The page numbers pass through as given: totalNumber equals pageCount 3 here, while the
        // page holds 2 rows.
        const ProdulistViewModel model = ProdulistViewModel::initWithData(page, 0, false);
        QCOMPARE(model.currentPage, 2);
        QCOMPARE(model.totalPage, 3);
        QCOMPARE(model.totalNumber, 3);
        QCOMPARE(model.tenderList.size(), size_t(2));
    }

    void nameIsCutAfterSixteenCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // The cut counts characters, not UTF-16 units. Sixteen stay whole, and anything after the
        // sixteenth is replaced by "...".
        QTest::newRow("16") << "一二三四五六七八九十一二三四五六" << "一二三四五六七八九十一二三四五六";
        QTest::newRow("17") << "一二三四五六七八九十一二三四五六七" << "一二三四五六七八九十一二三四五六...";
        QTest::newRow("short") << "稳盈宝" << "稳盈宝";
        // The sixteenth character takes two UTF-16 units: it is kept whole.
        QTest::newRow("pair at the cut") << "一二三四五六七八九十甲乙丙丁戊𠮷己庚" << "一二三四五六七八九十甲乙丙丁戊𠮷...";
        // Sixteen characters in seventeen units: not cut at all.
        QTest::newRow("16 with a pair") << "一二三四五六七八九十甲乙丙丁戊𠮷" << "一二三四五六七八九十甲乙丙丁戊𠮷";
        // A letter and its combining accent count as one.
        QTest::newRow("accent at the cut") << QStringLiteral("abcdefghijklmnoe\u0301xyz")
                                          << QStringLiteral("abcdefghijklmnoe\u0301...");
    }
    void nameIsCutAfterSixteenCharacters()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        BorrowListItemModel item = product("0", 3, 100, 12, 10);
        item.name = name;
        ProductListCircleStyleCell cell;
        cell.setCellDataModel(productRow(item));
        QCOMPARE(cell.nameLabel()->text(), shown);
    }

    // The name takes its line's free width: the row less its margins (15
    // points left, 12 right) and, when the newcomer mark is shown, the mark's
    // 60 points and the 8 between them. A name narrower than that keeps its
    // own width, so the mark follows right after it.
    void nameTakesTheLinesFreeWidth_data()
    {
        QTest::addColumn<QByteArray>("screen");
        QTest::addColumn<bool>("newcomer");
        QTest::addColumn<int>("nameWidth"); // -1: the name's own width
        // At 320 with the mark the free width is 320 − 15 − 12 − 60 − 8 = 225. Without the mark at
        // 320, and at 375 either way, the name fits in its own width.
        QTest::newRow("320, mark") << QByteArray("320x568") << true << 225;
        QTest::newRow("320, no mark") << QByteArray("320x568") << false << -1;
        QTest::newRow("375, mark") << QByteArray("375x667") << true << -1;
        QTest::newRow("375, no mark") << QByteArray("375x667") << false << -1;
    }
    void nameTakesTheLinesFreeWidth()
    {
        QFETCH(QByteArray, screen);
        QFETCH(bool, newcomer);
        QFETCH(int, nameWidth);
        // The screen size reaches the cell through the QUORVEL_WINDOW_SIZE variable set for this
        // scope.
        const ScopedEnv size("QUORVEL_WINDOW_SIZE", screen);
        BorrowListItemModel item = product("0", 12, 100, 10.6, 71.3, newcomer);
        item.name = QStringLiteral("小微企业经营周转贷款项目QV2406024");
        ProductListCircleStyleCell cell;
        cell.setCellDataModel(productRow(item));
        const int width = screen.startsWith("320") ? 320 : 375;
        QCOMPARE(cell.width(), width);
        QLabel *name = cell.nameLabel();
        QCOMPARE(name->x(), 15);
        if (nameWidth < 0) {
            // The label's own width is its size hint, which must hold at least the text's measured
            // advance, rounded up.
            QCOMPARE(name->width(), name->sizeHint().width());
            QVERIFY(name->width() >= qCeil(QFontMetricsF(name->font()).horizontalAdvance(name->text())));
        } else {
            QCOMPARE(name->width(), nameWidth);
        }
        if (newcomer) {
            // right() + 1 is the name's end, so the mark starts 8 points after it, and it must end
            // inside the 12-point right margin.
            QCOMPARE(cell.flagButton()->x(), name->geometry().right() + 1 + 8);
            QVERIFY(cell.flagButton()->geometry().right() + 1 <= width - 12);
        } else {
            QVERIFY(name->geometry().right() + 1 <= width - 12);
        }
    }

    // The product list in the window of the smallest phone: the long name of
    // a row without the newcomer mark is shown whole, as its label's text
    // reads, not cut at a narrower edge.
    void longNameShowsWholeAt320()
    {
        // The app is dropped and made again under the 320 × 568 size, so the whole tab is built at
        // that width.
        m_app.reset();
        const ScopedEnv size("QUORVEL_WINDOW_SIZE", "320x568");
        init();
        ProductSegementVC *tab = openTab();
        QVERIFY(tab);
        QCOMPARE(Window::instance()->width(), 320);
        ProduListTableView *table = page(tab, 0)->tableView();
        const QString longName = QStringLiteral("小微企业经营周转贷款项目QV2406024");
        int row = -1;
        // The long-named product may lie past the first page. Up to three rounds search the rows
        // and load one more page whenever it is not found.
        for (int round = 0; round < 3 && row < 0; ++round) {
            const auto &rows = table->dataArry();
            for (size_t i = 0; i < rows.size(); ++i) {
                if (rows[i].name.text == longName)
                    row = int(i);
            }
            if (row < 0) {
                table->beginLoadingMore();
                QVERIFY(settled(table));
            }
        }
        QVERIFY(row >= 0);
        table->scrollToRow(IndexPath(0, row), TableView::ScrollPosition::Middle);
        flushEvents();
        auto *cell = qobject_cast<ProductListCircleStyleCell *>(table->cellForRowAt(IndexPath(0, row)));
        QVERIFY(cell);
        QVERIFY(cell->flagButton()->isHidden());
        QLabel *name = cell->nameLabel();
        // The model has already cut the name to sixteen characters plus "...". The pixel
        // comparison below checks that this text is drawn without a further cut.
        QCOMPARE(name->text(), QStringLiteral("小微企业经营周转贷款项目QV24..."));

        QWidget *window = Window::instance();
        // The window's pixels at the label's place are compared with a copy label 200 points wider
        // in the same font, palette and alignment. Equal images mean the label drew every
        // character of its text.
        const QImage shown = window->grab(QRect(name->mapTo(window, QPoint(0, 0)), name->size()))
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        // The same text in the same font and colours with room to spare.
        auto *whole = new QLabel(name->text(), name->parentWidget());
        whole->setFont(name->font());
        whole->setPalette(name->palette());
        whole->setAlignment(name->alignment());
        whole->setGeometry(name->x(), name->y(), name->width() + 200, name->height());
        const QImage expected =
            whole->grab(QRect(QPoint(0, 0), name->size())).toImage().convertToFormat(QImage::Format_RGB32);
        delete whole;
        QCOMPARE(shown, expected);
    }

    void cellShowsProgressOrSoldOut_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("hideProgress");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("ring");
        QTest::addColumn<QColor>("rateColour");
        // At 99.99 the ring fills to 0.9999 in orange. At 100 the sold-out text shows with an
        // empty ring in light grey. Holdings mode hides ring and status, so its other columns go
        // unchecked.
        QTest::newRow("99.99") << 99.99 << false << "99.99%" << 0.9999 << kOrange;
        QTest::newRow("sold out") << 100.0 << false << "已抢光" << 0.0 << kLightGray;
        QTest::newRow("holdings mode") << 45.5 << true << "" << -1.0 << QColor();
    }
    void cellShowsProgressOrSoldOut()
    {
        QFETCH(double, progress);
        QFETCH(bool, hideProgress);
        QFETCH(QString, status);
        QFETCH(double, ring);
        QFETCH(QColor, rateColour);
        ProductListCircleStyleCell cell;
        cell.setNeedHideProgressView(hideProgress);
        cell.setCellDataModel(productRow(product("0", 3, 100, 12, progress)));
        QCOMPARE(cell.circleProgressView()->isHidden(), hideProgress);
        QCOMPARE(cell.progresStatusLabel()->isHidden(), hideProgress);
        if (hideProgress)
            return;
        QCOMPARE(cell.progresStatusLabel()->text(), status);
        QVERIFY(qAbs(cell.circleProgressView()->strokeEnd() - ring) < 1e-6);
        QCOMPARE(cell.aprLabel()->palette().color(QPalette::WindowText), rateColour);
        QCOMPARE(cell.progresStatusLabel()->palette().color(QPalette::WindowText), rateColour);
    }

    void newcomerMarkOnlyForNewcomerProducts()
    {
        ProductListCircleStyleCell cell;
        // One cell is reused: loading a claim after a newcomer product hides the mark again.
        cell.setCellDataModel(productRow(product("0", 3, 100, 12, 10, true)));
        QVERIFY(!cell.flagButton()->isHidden());
        QCOMPARE(cell.flagButton()->title(), QStringLiteral("新手专享"));
        CreditAssignmentModel claim;
        claim.name = QStringLiteral("债权");
        cell.setCellDataModel(ProdulistViewModel::setBondModel({claim}).front());
        QVERIFY(cell.flagButton()->isHidden());
    }

    void olderCellReadsTheSameRow_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("image");
        // The older cell shows an on-sale image or the sold-out one, and swaps its type and
        // start-time views by SoldOut.
        QTest::newRow("on sale") << 40.0 << "定期理财_08";
        QTest::newRow("sold out") << 100.0 << "已售罄";
    }
    void olderCellReadsTheSameRow()
    {
        QFETCH(double, progress);
        QFETCH(QString, image);
        ProdulistViewCell cell;
        const ProduListViewCellModel row = productRow(product("0", 3, 100, 12, progress, true));
        cell.setCellDataModel(row);
        QCOMPARE(cell.shouqingImage(), image);
        QVERIFY(UiImage::exists(image));
        QVERIFY(!cell.shouqing()->pixmap().isNull());
        QCOMPARE(cell.typeView()->isHidden(), !row.SoldOut);
        QCOMPARE(cell.startTime()->isHidden(), row.SoldOut);
        QVERIFY(!cell.catgery()->isHidden());
        QCOMPARE(cell.left(), 25); // a 667-point screen
    }

    void tabPagesLoadAndPage()
    {
        ProductSegementVC *tab = openTab();
        QVERIFY(tab);
        QCOMPARE(tab->segementControl()->numberOfSegments(), 2);
        ProductListVC *products = page(tab, 0);
        ProductListVC *claims = page(tab, 1);
        QCOMPARE(products->moduleType(), 0);
        QCOMPARE(claims->moduleType(), 1);
        QCOMPARE(products->tableView()->dataArry().front().id, QStringLiteral("1001"));
        // Newest first: the demo investor's own offer, put up two days ago.
        QCOMPARE(claims->tableView()->dataArry().front().id, QStringLiteral("6001"));
        // Each page asked for page 1 once (the spinner shown at the start adds no request).
        QTest::qWait(50);
        // pagesAsked lists every page number sent on a path, in order, so a repeat or an extra
        // request would show up here.
        QCOMPARE(m_app->pagesAsked(QStringLiteral("/app/invest/investList.html")), QList<int>{1});
        QCOMPARE(m_app->pagesAsked(QStringLiteral("/app/bond/bondList.html")), QList<int>{1});

        ProduListTableView *table = products->tableView();
        table->beginLoadingMore();
        QVERIFY(settled(table));
        table->beginLoadingMore();
        QVERIFY(settled(table));
        // Two more pages make 26 rows, and both the table and the page's model report page 3.
        QCOMPARE(table->dataArry().size(), size_t(26));
        QCOMPARE(table->currentPage(), 3);
        QCOMPARE(products->model()->currentPage, 3);

        // Switching keeps what each page shows.
        tab->segementControl()->tapSegment(1);
        QCOMPARE(tab->pagedContainer()->currentPage(), claims);
        tab->segementControl()->tapSegment(0);
        QCOMPARE(table->dataArry().size(), size_t(26));
    }

    // Turning the wheel on at the end of the list: one request per burst of
    // notches, however fast the answers come; the next burst asks the next
    // page (there is no stop after the last one).
    void wheelPastTheEndAsksOncePerBurst()
    {
        ProductSegementVC *tab = openTab();
        QVERIFY(tab);
        ProduListTableView *table = page(tab, 0)->tableView();
        const QString path = QStringLiteral("/app/invest/investList.html");
        Clock::setManual(true);
        // A burst is twelve notches 50 ms apart, each answer in before the next, then a second of
        // quiet that ends the burst.
        const auto burst = [&] {
            for (int notch = 0; notch < 12; ++notch) {
                ScreenTest::wheel(table->viewport(), -120);
                QVERIFY(settled(table)); // each answer in before the next notch
                Clock::advance(0.05);
            }
            Clock::advance(1.0);
        };
        // Scrolling to the content's full height reaches the end and loads the next page.
        table->setContentOffset(table->contentHeight()); // page 2
        QVERIFY(settled(table));
        table->setContentOffset(table->contentHeight()); // page 3, the last
        QVERIFY(settled(table));
        QCOMPARE(m_app->pagesAsked(path), (QList<int>{1, 2, 3}));
        burst();
        QCOMPARE(m_app->pagesAsked(path), (QList<int>{1, 2, 3, 4}));
        burst();
        QCOMPARE(m_app->pagesAsked(path), (QList<int>{1, 2, 3, 4, 5}));
    }

    void failedPageKeepsRowsWithoutEmptyState()
    {
        ProductSegementVC *tab = openTab();
        QVERIFY(tab);
        ProduListTableView *table = page(tab, 1)->tableView();
        // failure() makes the claim list's next page request fail.
        m_app->server().setOverride(QStringLiteral("/app/bond/bondList.html"), failure());
        table->beginLoadingMore();
        QVERIFY(settled(table));
        // The ten rows stay, no empty view appears, and loading-more is off, so it can be started
        // again.
        QCOMPARE(table->dataArry().size(), size_t(10));
        QVERIFY(!table->isEmptyViewVisible());
        QVERIFY(!table->isLoadingMore());
        m_app->server().clearOverride(QStringLiteral("/app/bond/bondList.html"));
        table->beginLoadingMore();
        QVERIFY(settled(table));
        // Page 2 is asked twice: the failed request did not move the page on, so the retry asks
        // for 2 again and adds its 10 rows.
        QCOMPARE(m_app->pagesAsked(QStringLiteral("/app/bond/bondList.html")), (QList<int>{1, 2, 2}));
        QCOMPARE(table->dataArry().size(), size_t(20));
    }

    void tapOpensDetailBehindLoginGate_data()
    {
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<bool>("logon");
        QTest::newRow("product, logged off") << 0 << false;
        QTest::newRow("product, logged on") << 0 << true;
        QTest::newRow("claim, logged off") << 1 << false;
        QTest::newRow("claim, logged on") << 1 << true;
    }
    void tapOpensDetailBehindLoginGate()
    {
        QFETCH(int, pageIndex);
        QFETCH(bool, logon);
        if (logon)
            m_app->logOn();
        ProductSegementVC *tab = openTab();
        QVERIFY(tab);
        tab->pagedContainer()->setCurrentIndex(pageIndex);
        ProductListVC *list = page(tab, pageIndex);
        // Row 1 is copied before the tap so its ids can be compared with the context the tap
        // writes.
        const ProduListViewCellModel item = list->tableView()->dataArry()[1];
        list->tableView()->tapRow(IndexPath(0, 1));
        flushEvents();

        const auto context = NvSceneContext::findContextWithId(QStringLiteral("detailBorrowId"));
        // Logged off, the list asks the app for a login once, naming itself, writes no context and
        // stays on the tab.
        if (!logon) {
            QCOMPARE(m_app->loginRequests.size(), 1);
            QCOMPARE(m_app->loginRequests.front(), list);
            QVERIFY(!context);
            QCOMPARE(m_app->visible(), tab);
            return;
        }
        QVERIFY(m_app->loginRequests.isEmpty());
        QVERIFY(context);
        QCOMPARE(context->stringForKey(QStringLiteral("detailBorrowId")), item.uuid);
        QCOMPARE(context->stringForKey(QStringLiteral("bondId")), item.id);
        QVERIFY(!item.uuid.isEmpty() && !item.id.isEmpty());
        ViewController *detail = m_app->visible();
        QVERIFY(detail);
        QCOMPARE(detail->objectName(), QStringLiteral("ProductDetailVC"));
        QCOMPARE(detail->title(), QStringLiteral("产品详情"));
        QCOMPARE(detail->property("moduleType").toLongLong(), qint64(pageIndex));
        // The detail hides the bottom bar when pushed, and its moduleType matches the page it came
        // from.
        QVERIFY(detail->hidesBottomBarWhenPushed());
    }

    void rowTakesATapOnAnyOfItsTexts_data()
    {
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<QString>("part");
        // The data makes eight rows: each of four labels on the product page and on the transfer
        // market page.
        for (int pageIndex : {0, 1}) {
            const char *page = pageIndex == 0 ? "product" : "transfer market";
            for (const char *part : {"nameLabel", "aprLabel", "timeLimitedLabel", "startMoneyLabel"})
                QTest::addRow("%s, %s", page, part) << pageIndex << QString::fromLatin1(part);
        }
    }
    void rowTakesATapOnAnyOfItsTexts()
    {
        QFETCH(int, pageIndex);
        QFETCH(QString, part);
        ProductSegementVC *tab = openTab();
        QVERIFY(tab);
        tab->pagedContainer()->setCurrentIndex(pageIndex);
        flushEvents();
        TableViewCell *cell = page(tab, pageIndex)->tableView()->cellForRowAt(IndexPath(0, 1));
        QVERIFY(cell);
        auto *widget = cell->findChild<QWidget *>(part);
        QVERIFY(widget);
        // A click where the part is drawn, through the window as a person clicks.
        QWidget *window = Window::instance();
        // The hit test makes sure the window finds the label, or a child of it, at that point, so
        // the click cannot land on something covering it.
        QWidget *hit = window->childAt(widget->mapTo(window, widget->rect().center()));
        QVERIFY(hit == widget || widget->isAncestorOf(hit));
        ScreenTest::clickInWindow(widget);
        // Logged off, a tap on any text raises one login request, which shows the row took the
        // tap.
        QCOMPARE(m_app->loginRequests.size(), 1);
    }

    void holdingsModeHidesEveryRing()
    {
        ProduListTableView table;
        table.resize(375, 600);
        // The module is made transfer-able before the delegate is set, so the rows built
        // afterwards are holding rows.
        table.setIsTransferAbleModule(true);
        // Feeder records each page request and ignores selections. Setting it as delegate makes
        // the table ask for its first page at once.
        struct Feeder : ProduListTableBlockViewDelegate {
            QList<NvPagedList::Request> asked;
            void requestData(const NvPagedList::Request &request) override { asked.append(request); }
            void tableDidselectRow(int, const ProduListViewCellModel &) override {}
        } feeder;
        table.setProduListTableViewDelegate(&feeder);
        QCOMPARE(feeder.asked.size(), 1);
        SaleableBondModel holding;
        holding.borrowName = QStringLiteral("安鑫计划");
        NvPagedData<SaleableBondModel> data;
        data.dataArray = {holding, holding};
        ProdulistViewModel model = ProdulistViewModel::initWithData(data, 1, true);
        // Answering that first request with two holdings through refreshCell fills the table.
        QVERIFY(table.refreshCell(feeder.asked.front(), &model));
        table.show();
        flushEvents();
        const QList<TableViewCell *> cells = table.visibleCells();
        QCOMPARE(cells.size(), 2);
        for (TableViewCell *cell : cells) {
            auto *row = qobject_cast<ProductListCircleStyleCell *>(cell);
            QVERIFY(row && row->needHideProgressView());
            QVERIFY(row->circleProgressView()->isHidden());
        }
        // The delegate is cleared while feeder, a local declared after the table, still exists.
        table.setProduListTableViewDelegate(nullptr);
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QUORVEL_TEST_MAIN(TestProductLists)
#include "tst_productlists.moc"
