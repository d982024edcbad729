// The purchase form as a person reads it: every line of the form, the rows'
// titles, the amount field's prompt and the expected earnings above the
// coupons, starts on one left edge, read from where the texts' glyphs land.
#include "invest/InvestScenes.h"
#include "invest/PurchaseProductsVC.h"
#include "invest/TenderTableView.h"
#include "routing/ProductPageJumpMethod.h"
#include "support/ScopedEnv.h"
#include "support/ScreenTestApp.h"
#include "support/TextFit.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

using namespace ScreenTest;

namespace {

class DetailStandIn : public ViewController
{
    Q_OBJECT
};

// The first column of `box` in the picture, from `from` rightwards, where a
// pixel stands apart from the line's background (its grey at `from`); -1
// when none does.
int firstInk(const QImage &picture, const QRect &box, int from)
{
    int first = -1;
    for (int y = std::max(box.top(), 0); y <= std::min(box.bottom(), picture.height() - 1); ++y) {
        const int background = qGray(picture.pixel(from, y));
        const int end = first < 0 ? std::min(box.right(), picture.width() - 1) : first - 1;
        for (int x = from; x <= end; ++x) {
            if (std::abs(qGray(picture.pixel(x, y)) - background) > 40) {
                first = x;
                break;
            }
        }
    }
    return first;
}

} // namespace

class TestTenderForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyLineStartsOnOneEdge_data() { addRowsAtPhoneSizes("amount", {QStringLiteral("none"), QStringLiteral("5000")}); }
    void everyLineStartsOnOneEdge()
    {
        QFETCH(QByteArray, size);
        QFETCH(QString, amount);
        const ScopedEnv windowSize("QUORVEL_WINDOW_SIZE", size);
        TestApp app;
        registerPurchaseScenes();
        app.recordWebPages();
        app.logOn();
        QString uuid;
        {
            const auto guard = app.state().lock();
            uuid = app.state().market.products.at(0).toObject().value(QStringLiteral("uuid")).toString();
        }
        NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"))->setString(uuid, QStringLiteral("detailBorrowId"));
        app.openNavigation();
        auto *detail = new DetailStandIn;
        app.navigation->push(detail, false);
        auto *screen = qobject_cast<PurchaseProductsVC *>(ProductPageJumpMethod::jumpToPurchaseProductVCFromVC(detail, 0));
        QVERIFY(screen);
        QVERIFY(waitUntil([screen] { return screen->viewModel().has_value(); }, 10000));
        TenderTableView *form = screen->tableView();
        if (amount != QLatin1String("none"))
            type(form->textCell()->inputMoney(), amount);
        SETTLE_WINDOW();
        // Run by hand in a real window (xcb), what the X server shows.
        const QString name = QStringLiteral("tender_form_%1_%2").arg(QString::fromLatin1(size), amount);
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            screenshot(name, shownPicture(form));
        else
            screenshot(name);

        // Each line of the form (texts side by side) and the text that opens it.
        const QRect area(form->viewport()->mapTo(form->window(), QPoint()), form->viewport()->size());
        QList<ShownText> openers;
        for (const ShownText &shown : shownTexts(form)) {
            if (!area.contains(shown.ink))
                continue;
            const auto sameLine = [&shown](const ShownText &other) {
                return other.ink.top() <= shown.ink.center().y() && shown.ink.center().y() <= other.ink.bottom();
            };
            const auto line = std::find_if(openers.begin(), openers.end(), sameLine);
            if (line == openers.end())
                openers << shown;
            else if (shown.ink.left() < line->ink.left())
                *line = shown;
        }
        // Where each one's first glyph leaves ink in the picture of the window.
        const QImage picture = form->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QMap<int, QStringList> edges; // from the form's left side -> the lines that start there
        for (const ShownText &opener : std::as_const(openers)) {
            const int x = firstInk(picture, opener.ink, area.left() + 1);
            QVERIFY2(x >= 0, qPrintable(QStringLiteral("no ink for ") + opener.text));
            edges[x - area.left()] << opener.text;
        }
        QString where;
        for (auto it = edges.cbegin(); it != edges.cend(); ++it)
            where += QStringLiteral("\n  x = %1: %2").arg(it.key()).arg(it.value().join(QStringLiteral(" | ")));
        const bool earnings = std::any_of(openers.cbegin(), openers.cend(), [](const ShownText &opener) {
            return opener.text.startsWith(QStringLiteral("预计收益："));
        });
        QVERIFY2(earnings, qPrintable(QStringLiteral("no line opens with the expected earnings:") + where));
        QVERIFY2(openers.size() >= 7, qPrintable(QStringLiteral("lines:") + where));
        // A glyph's side bearing, and the amount field's own margin for what
        // it shows, move a line's first ink by three pixels at most.
        QVERIFY2(edges.lastKey() - edges.firstKey() <= 3, qPrintable(QStringLiteral("lines start at") + where));
    }
};

QUORVEL_TEST_MAIN(TestTenderForm)
#include "tst_tenderform.moc"
