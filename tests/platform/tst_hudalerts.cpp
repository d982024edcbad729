#include "platform/AlertController.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/HudView.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/TextField.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "platform/Label.h"
#include "support/LabelText.h"
#include "support/ScopedEnv.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QtMath>

#include <memory>


namespace {

// The HUD's text: 15 pixels, in lines of 220.
QFont hudFont()
{
    QFont font;
    font.setPixelSize(15);
    return font;
}
constexpr int kHudTextWidth = 220;

using ScreenTest::fitsIn;

// Ideographs and then narrow letters to put before `fitting`, as few as put
// its end at the end of a line of the HUD: with them `fitting` fits, and
// `fitting` and `overflow` do not. "?" when none do.
QString padBefore(const QString &fitting, const QString &overflow)
{
    for (int wide = 0; wide <= 20; ++wide) {
        for (int narrow = 0; narrow < 4; ++narrow) {
            const QString pad = QStringLiteral("一").repeated(wide) + QStringLiteral("a").repeated(narrow);
            if (fitsIn(pad + fitting, hudFont(), kHudTextWidth)
                && !fitsIn(pad + fitting + overflow, hudFont(), kHudTextWidth))
                return pad;
        }
    }
    return QStringLiteral("?");
}

// Where the next piece a reader keeps together ends, from text[at]: a
// figure with its unit (the tests' own reading of figures and units), or
// one character; then a range's sign after it and the marks no line starts
// with.
qsizetype pieceEnd(const QString &text, qsizetype at)
{
    qsizetype end = at + 1;
    for (const auto &[start, figureEnd] : ScreenTest::figuresIn(text)) {
        if (start == at)
            end = figureEnd;
    }
    if (ScreenTest::endsFigureBefore(text, end)) {
        const QRegularExpressionMatch unit = ScreenTest::unitPattern().match(text.mid(end, 3));
        if (unit.hasMatch())
            end += unit.capturedLength();
    }
    static const QString closing = QStringLiteral("，。、；：！？）");
    for (;;) {
        if (end + 1 < text.size() && text.at(end) == QLatin1Char(' ') && ScreenTest::isRangeDashAt(text, end + 1))
            end += 2;
        else if (ScreenTest::isRangeDashAt(text, end) || (end < text.size() && closing.contains(text.at(end))))
            ++end;
        else
            return end;
    }
}

// What is wrong with `lines` as the first lines of `text` in the HUD's
// lines, the last ending in "…", read by the tests' own rules: each is a
// piece of the text in order, fits the width, keeps every figure whole and
// with its unit, and is as long as it may be (the next piece a reader keeps
// together would not fit after it). Empty when they are sound.
QString hudLinesFault(const QString &text, const QStringList &lines)
{
    if (lines.isEmpty() || !lines.last().endsWith(QChar(0x2026)))
        return QStringLiteral("the last line does not end in \"…\"");
    const QString fault = ScreenTest::figureFault(text, lines.join(QLatin1Char('\n')));
    if (!fault.isEmpty())
        return fault;
    QList<qsizetype> starts;
    qsizetype at = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = i + 1 == lines.size() ? lines.at(i).chopped(1) : lines.at(i);
        while (at < text.size() && text.at(at) == QLatin1Char(' '))
            ++at;
        if (text.mid(at, line.size()) != line)
            return QStringLiteral("line %1 is not the text's next piece: [%2]").arg(i + 1).arg(line);
        starts.append(at);
        at += line.size();
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!fitsIn(lines.at(i), hudFont(), kHudTextWidth))
            return QStringLiteral("line %1 is wider than the HUD: [%2]").arg(i + 1).arg(lines.at(i));
        if (i + 1 == lines.size())
            break;
        const QString longer = text.mid(starts.at(i), pieceEnd(text, starts.at(i + 1)) - starts.at(i));
        if (fitsIn(longer, hudFont(), kHudTextWidth))
            return QStringLiteral("line %1 could hold the next piece: [%2]").arg(i + 1).arg(longer);
    }
    return {};
}

} // namespace

class TestHudAlerts : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppHome> m_home;

    static void flushDeletions()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A window keeps the size it was made with: a fresh one of this size.
    static void showWindowOfSize(const QSize &size)
    {
        const ScopedEnv env("QUORVEL_WINDOW_SIZE", QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height()));
        Hud::reset();
        Window::reset();
        Window::instance()->setRootViewController(new ViewController);
        Window::instance()->show();
        QCOMPARE(Window::instance()->size(), size);
    }

    // A field on the screen under the pop-ups, holding the focus as a form
    // being filled in does.
    static TextField *screenField()
    {
        QWidget *screen = Window::instance()->rootViewController()->view();
        auto *field = new TextField(screen);
        field->setObjectName(QStringLiteral("screenField"));
        field->setGeometry(20, 100, 200, 36);
        field->show();
        field->becomeFirstResponder();
        return field;
    }

    static QWidget *windowFocus() { return Window::instance()->focusWidget(); }

    // Focus events come only to the active window, as keys do.
    static bool activeWindow()
    {
        Window::instance()->activateWindow();
        return QTest::qWaitForWindowActive(Window::instance());
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        Animation::setInstant(true);
        Clock::setManual(true);
        Hud::reset();
        Window::reset();
        Window::instance()->setRootViewController(new ViewController);
        Window::instance()->show();
    }
    void cleanup()
    {
        Window::reset();
        Hud::reset();
        flushDeletions();
        Clock::setManual(false);
        m_home.reset();
    }

    void hudShowsAndHidesWithTheClock_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("success") << int(Hud::Kind::Success) << "保存成功";
        QTest::newRow("error") << int(Hud::Kind::Error) << "网络错误";
        QTest::newRow("info") << int(Hud::Kind::Info) << "您需要重新登录";
        QTest::newRow("text") << int(Hud::Kind::Text) << "请输入账号";
        // An info to act on: as long as the longest message, short as it is.
        QTest::newRow("lasting info") << -1 << "结果未知，请稍后查看";
    }

    void hudShowsAndHidesWithTheClock()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        HudView *hud = Window::instance()->hudView();
        QVERIFY(!hud->isVisible());
        const bool lasting = kind < 0;
        if (lasting)
            kind = int(Hud::Kind::Info);
        switch (lasting ? Hud::Kind::None : Hud::Kind(kind)) {
        case Hud::Kind::None:
            Hud::showLastingInfo(text);
            break;
        case Hud::Kind::Success:
            Hud::showSuccess(text);
            break;
        case Hud::Kind::Error:
            Hud::showError(text);
            break;
        case Hud::Kind::Info:
            Hud::showInfo(text);
            break;
        default:
            Hud::showText(text);
            break;
        }
        QVERIFY(hud->isVisible());
        QCOMPARE(int(hud->state().kind), kind);
        QCOMPARE(hud->state().text, text);
        const QRect card = hud->cardRect();
        QVERIFY(card.width() >= (kind == int(Hud::Kind::Text) ? 40 : 100));
        QVERIFY(std::abs(card.center().x() - Window::instance()->rect().center().x()) <= 1);
        QVERIFY(std::abs(card.center().y() - Window::instance()->rect().center().y()) <= 1);
        QVERIFY(hud->testAttribute(Qt::WA_TransparentForMouseEvents)); // touches go through
        const double duration = lasting ? Hud::kLongestDisplay : Hud::displayDuration(text);
        QVERIFY(!lasting || Hud::displayDuration(text) < duration - 1);
        Clock::advance(duration - 0.1);
        QVERIFY(hud->isVisible());
        Clock::advance(0.2);
        QVERIFY(!hud->isVisible());
        QVERIFY(hud->cardRect().isNull());
    }

    // A server's message of any length and shape: the HUD and an alert show
    // its first lines ending in "…", inside the window, for no longer than
    // the longest message stays, and at the cost of what they show.
    void longMessagesStayInTheWindow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one word, 1 MB") << QString(QStringLiteral("a:")).repeated(500000);
        QTest::newRow("Chinese, 1 MB") << QString(QStringLiteral("余额不足")).repeated(250000);
        QTest::newRow("words, 1 MB") << QString(QStringLiteral("word ")).repeated(200000);
        QTest::newRow("line breaks, 1 MB") << QString(QStringLiteral("\n")).repeated(1000000);
        QTest::newRow("pairs, 1 MB") << QString(QStringLiteral("𠮷")).repeated(500000);
        QTest::newRow("a long address") << QString(QStringLiteral("https://example.com/")).repeated(20);
    }

    void longMessagesStayInTheWindow()
    {
        QFETCH(QString, text);
        showWindowOfSize(QSize(320, 568));
        const QRect window = Window::instance()->rect();
        Hud::showError(text);
        HudView *hud = Window::instance()->hudView();
        QVERIFY(window.contains(hud->cardRect()));
        const QString shown = hud->shownText();
        QVERIFY(shown.size() < 1000);
        QVERIFY(shown.endsWith(QChar(0x2026)) || shown == text);
        QVERIFY(!shown.contains(QChar::ReplacementCharacter));
        QVERIFY(Hud::displayDuration(text) <= Hud::kLongestDisplay);
        Clock::advance(Hud::kLongestDisplay + 0.1);
        QVERIFY(!hud->isVisible());

        bool ok = false;
        auto *alert = new AlertController(QStringLiteral("提醒"), text);
        alert->addAction(QStringLiteral("确定"), AlertController::ActionStyle::Default, [&] { ok = true; });
        alert->present();
        auto *button = alert->findChild<Button *>(QStringLiteral("alertAction"));
        QVERIFY(button);
        QVERIFY(window.contains(QRect(button->mapTo(Window::instance(), QPoint()), button->size())));
        for (auto *label : alert->findChildren<QLabel *>())
            QVERIFY(label->text().size() < 1000);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(ok);
    }

    // A server's message shaped as markup reads as the characters it is, in
    // the HUD and in an alert's title and message, and the alert's buttons
    // stay in the window on the smallest screen and the common one.
    void markupInAMessageReadsAsText_data()
    {
        ScreenTest::addMarkupRowsAtPhoneSizes(250000);
    }
    void markupInAMessageReadsAsText()
    {
        QFETCH(QString, text);
        QFETCH(QSize, window);
        showWindowOfSize(window);
        const QRect inside = Window::instance()->rect();
        const auto squeezed = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };

        Hud::showError(text);
        HudView *hud = Window::instance()->hudView();
        QVERIFY(inside.contains(hud->cardRect()));
        // The HUD draws shownText() as text: its lines are the message's own
        // characters, up to "…" when it is longer.
        QString shown = hud->shownText();
        if (shown.endsWith(QChar(0x2026))) {
            shown.chop(1);
            QVERIFY(squeezed(text).startsWith(squeezed(shown)));
        } else {
            QCOMPARE(squeezed(shown), squeezed(text));
        }
        Clock::advance(Hud::kLongestDisplay + 0.1);
        QVERIFY(!hud->isVisible());

        bool ok = false;
        auto *alert = new AlertController(text, text);
        alert->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel);
        alert->addAction(QStringLiteral("确定"), AlertController::ActionStyle::Default, [&] { ok = true; });
        alert->present();
        const QList<Button *> buttons = alert->findChildren<Button *>(QStringLiteral("alertAction"));
        QCOMPARE(buttons.size(), 2);
        for (Button *button : buttons) {
            const QRect at(button->mapTo(Window::instance(), QPoint()), button->size());
            QVERIFY2(inside.contains(at), qPrintable(QStringLiteral("%1 at y = %2").arg(button->currentTitle()).arg(at.y())));
        }
        const QList<QLabel *> labels = alert->findChildren<QLabel *>();
        QCOMPARE(labels.size(), 2);
        for (QLabel *label : labels) {
            QCOMPARE(label->text(), Label::fittedText(text, label->font(), 270 - 32, 10));
            const QString differences = ScreenTest::differsFromPlainText(label);
            QVERIFY2(differences.isEmpty(), qPrintable(differences));
        }
        Button *okButton = buttons.at(0)->currentTitle() == QStringLiteral("确定") ? buttons.at(0) : buttons.at(1);
        QTest::mouseClick(okButton, Qt::LeftButton);
        QVERIFY(ok);
    }

    void shortMessagesShowWhole()
    {
        Hud::showError(QStringLiteral("网络错误"));
        QCOMPARE(Window::instance()->hudView()->shownText(), QStringLiteral("网络错误"));
        const QString two = QStringLiteral("第一行\n第二行");
        Hud::showError(two);
        QCOMPARE(Window::instance()->hudView()->shownText(), two);
    }

    // Texts shaped like the app's own in the HUD's lines, at a width that
    // puts the end of a line where a layout that breaks wherever the script
    // lets it would part a figure from its unit (a space between them or
    // not) or start a line with a range's sign; and at one that puts it
    // right after the sign, where a range may part. The expected lines are
    // the rule's: a figure goes down with its unit, a range's first amount
    // with its sign, and a range parts after its sign.
    void hudLinesKeepFiguresWithUnitsAndRanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        const auto add = [](const QString &name, const QString &fitting, const QString &overflow, const QString &text,
                            QStringList lines) {
            const QString pad = padBefore(fitting, overflow);
            lines.first().prepend(pad);
            QTest::addRow("%s", qPrintable(name)) << pad + text << lines;
        };
        add(QStringLiteral("investment arrived"), QStringLiteral("投资金额 12,345.67"), QStringLiteral(" 元"),
            QStringLiteral("投资金额 12,345.67 元 已经到账"), {QStringLiteral("投资金额"), QStringLiteral("12,345.67 元 已经到账")});
        add(QStringLiteral("a range from 100 元"), QStringLiteral("起投 100 元"), QStringLiteral(" ~"),
            QStringLiteral("起投 100 元 ~ 5,000 元"), {QStringLiteral("起投"), QStringLiteral("100 元 ~ 5,000 元")});
        const QList<std::pair<QString, QString>> figures{{QStringLiteral("12,345.67"), QStringLiteral("元")},
                                                         {QStringLiteral("12"), QStringLiteral("个月")},
                                                         {QStringLiteral("30"), QStringLiteral("天")},
                                                         {QStringLiteral("1.5"), QStringLiteral("万元")}};
        for (const auto &[figure, unit] : figures) {
            for (const QString space : {QStringLiteral(" "), QString()}) {
                const QString held = figure + space + unit;
                add(held, QStringLiteral("到账 ") + figure, space + unit.front(), QStringLiteral("到账 ") + held + QStringLiteral("。"),
                    {QStringLiteral("到账"), held + QStringLiteral("。")});
            }
        }
        for (const QString sign : {QStringLiteral("~"), QStringLiteral("-"), QStringLiteral("至")}) {
            for (const QString space : {QStringLiteral(" "), QString()}) {
                const QString from = QStringLiteral("100") + space + QStringLiteral("元");
                const QString to = QStringLiteral("5,000") + space + QStringLiteral("元");
                const QString range = from + space + sign + space + to;
                add(range + QStringLiteral(", at the sign"), QStringLiteral("起投 ") + from, space + sign,
                    QStringLiteral("起投 ") + range, {QStringLiteral("起投"), range});
                add(range + QStringLiteral(", after the sign"), QStringLiteral("起投 ") + from + space + sign,
                    space + QStringLiteral("5"), QStringLiteral("起投 ") + range,
                    {QStringLiteral("起投 ") + from + space + sign, to});
            }
        }
    }
    void hudLinesKeepFiguresWithUnitsAndRanges()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QVERIFY2(!text.contains(QLatin1Char('?')), "no width puts the end of a line there");
        bool cut = true;
        QCOMPARE(Label::fittedLines(text, hudFont(), kHudTextWidth, 6, &cut), lines);
        QVERIFY(!cut);
        const QString fault = ScreenTest::figureFault(text, lines.join(QLatin1Char('\n')));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        for (const QSize size : {QSize(320, 568), QSize(375, 667)}) {
            showWindowOfSize(size);
            Hud::showError(text);
            HudView *hud = Window::instance()->hudView();
            QVERIFY(hud->isVisible());
            QCOMPARE(hud->shownText(), lines.join(QLatin1Char('\n')));
            QVERIFY(Window::instance()->rect().contains(hud->cardRect()));
        }
    }

    // A message of such figures and ranges cut to its first two or six
    // lines: as many lines, each fitting, the last ending in "…", none
    // starting with a unit whose figure ends the line before it or with a
    // range's sign, no figure broken, and "…" taking no part of a figure;
    // the HUD shows its first six so, each as long as the tests' own
    // reading of the text lets it be.
    void cutLinesKeepFiguresWithUnitsAndRanges_data()
    {
        QTest::addColumn<int>("maxLines");
        QTest::newRow("two lines") << 2;
        QTest::newRow("six lines") << 6;
    }
    void cutLinesKeepFiguresWithUnitsAndRanges()
    {
        QFETCH(int, maxLines);
        const QString text = QStringLiteral("到账 12,345.67 元，期限 12 个月，锁定 30天，起投 1.5 万元 ~ 5,000 元，"
                                            "利息 100元-5,000元，期限 3 个月 至 12 个月。")
                                 .repeated(4);
        for (const int width : {kHudTextWidth, 150}) {
            bool cut = false;
            const QStringList lines = Label::fittedLines(text, hudFont(), width, maxLines, &cut);
            QVERIFY(cut);
            QCOMPARE(lines.size(), maxLines);
            QVERIFY(lines.last().endsWith(QChar(0x2026)));
            for (const QString &line : lines)
                QVERIFY2(fitsIn(line, hudFont(), width), qPrintable(line));
            const QString fault = ScreenTest::figureFault(text, lines.join(QLatin1Char('\n')));
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1 at %2: %3").arg(lines.join(QLatin1Char('|'))).arg(width).arg(fault)));
        }
        if (maxLines != 6)
            return;
        showWindowOfSize(QSize(320, 568));
        Hud::showError(text);
        HudView *hud = Window::instance()->hudView();
        const QStringList shown = hud->shownText().split(QLatin1Char('\n'));
        QCOMPARE(shown.size(), 6);
        const QString fault = hudLinesFault(text, shown);
        QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(": ") + shown.join(QLatin1Char('|'))));
        QVERIFY(Window::instance()->rect().contains(hud->cardRect()));
    }

    // A run no line may break that is wider than the HUD's card (a
    // transaction's number of 43 characters): the card starts it on a line
    // of its own and breaks it where its width ends, each line of it full
    // (its next character would not fit), and stays in the window; a label
    // that wraps at the card's width draws the same lines: one rule for
    // every wrapped text, no line drawn past its sides.
    void hudBreaksARunWiderThanItsCard()
    {
        const QString run = QStringLiteral("TXN2024060112345678901234567890123456789012");
        const QString text = QStringLiteral("交易号 ") + run + QStringLiteral(" 已提交");
        QVERIFY(!fitsIn(run, hudFont(), kHudTextWidth));
        QStringList lines;
        for (const QSize size : {QSize(320, 568), QSize(375, 667)}) {
            showWindowOfSize(size);
            Hud::showError(text);
            HudView *hud = Window::instance()->hudView();
            lines = hud->shownText().split(QLatin1Char('\n'));
            QVERIFY2(lines.size() >= 3, qPrintable(lines.join(QLatin1Char('|'))));
            QCOMPARE(lines.first(), QStringLiteral("交易号"));
            QCOMPARE(lines.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
            for (const QString &line : lines) {
                QVERIFY2(fitsIn(line, hudFont(), kHudTextWidth), qPrintable(line));
                const qsizetype inRun = run.indexOf(line);
                if (inRun >= 0 && inRun + line.size() < run.size())
                    QVERIFY2(!fitsIn(line + run.at(inRun + line.size()), hudFont(), kHudTextWidth), qPrintable(line));
            }
            QVERIFY(Window::instance()->rect().contains(hud->cardRect()));
        }
        QWidget window;
        QLabel *label = Label::make(&window, QStringLiteral("remark"), hudFont().pixelSize(), Qt::black);
        label->setFont(hudFont());
        label->setWordWrap(true);
        label->setText(text);
        label->setGeometry(0, 0, kHudTextWidth, 300);
        QCOMPARE(Label::shown(label).text.split(QLatin1Char('\n')), lines);
    }

    void spinnerStaysUntilHidden()
    {
        HudView *hud = Window::instance()->hudView();
        Hud::showSpinner(QStringLiteral("请稍后"));
        Clock::advance(60);
        QVERIFY(hud->isVisible());
        QCOMPARE(hud->state(), (Hud::State{Hud::Kind::Spinner, QStringLiteral("请稍后")}));
        // Over a presented screen too.
        auto *presented = new ViewController;
        Window::instance()->rootViewController()->present(presented, false);
        QWidget *top = Window::instance()->childAt(Window::instance()->rect().center());
        QVERIFY(top == presented->view() || presented->view()->isAncestorOf(top));
        QVERIFY(hud->isVisible());
        Hud::hide();
        QVERIFY(!hud->isVisible());

        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
        QDir().mkpath(dir);
        Hud::showSuccess(QStringLiteral("保存成功"));
        QVERIFY(Window::instance()->grab().save(dir + QStringLiteral("/platform_hud.png")));
    }

    // The next screen starts loading right after a message: the message has
    // its whole time ("绑卡成功": 1.5 + 4 × 0.06 = 1.74 s), then the spinner
    // shows, unless the loading ended meanwhile.
    void messageOutlastsTheNextSpinner_data()
    {
        QTest::addColumn<bool>("loadingEndsFirst");
        QTest::newRow("still loading") << false;
        QTest::newRow("loaded meanwhile") << true;
    }
    void messageOutlastsTheNextSpinner()
    {
        QFETCH(bool, loadingEndsFirst);
        HudView *hud = Window::instance()->hudView();
        const Hud::State success{Hud::Kind::Success, QStringLiteral("绑卡成功")};
        Hud::showSuccess(success.text);
        Hud::showSpinner();
        QCOMPARE(hud->state(), success);
        Clock::advance(1.0);
        if (loadingEndsFirst)
            Hud::hide();
        QCOMPARE(hud->state(), success);
        Clock::advance(0.7);
        QCOMPARE(hud->state(), success);
        Clock::advance(0.1);
        if (loadingEndsFirst) {
            QVERIFY(!hud->isVisible());
            QCOMPARE(Hud::history(), QList<Hud::State>{success});
            return;
        }
        QCOMPARE(hud->state(), (Hud::State{Hud::Kind::Spinner, QString()}));
        Clock::advance(60);
        QVERIFY(hud->isVisible());
        Hud::hide();
        QVERIFY(!hud->isVisible());
        // A newer message takes an older one's place at once.
        Hud::showSuccess(success.text);
        Hud::showError(QStringLiteral("网络错误"));
        QCOMPARE(hud->state(), (Hud::State{Hud::Kind::Error, QStringLiteral("网络错误")}));
    }

    // A long-running app shows and posts without end: what is kept for
    // reading back is the latest stretch, in order, not everything.
    void historiesKeepOnlyTheLatest()
    {
        constexpr int kShown = 1000;
        for (int i = 0; i < kShown; ++i) {
            Hud::showText(QString::number(i));
            NotificationCenter::defaultCenter().post(QStringLiteral("tick"), i);
        }
        const QList<Hud::State> history = Hud::history();
        const QList<Notification> &log = NotificationCenter::defaultCenter().postedLog();
        for (const qsizetype kept : {history.size(), log.size()}) {
            QVERIFY2(kept >= 16 && kept <= 100, qPrintable(QString::number(kept)));
        }
        for (qsizetype i = 0; i < history.size(); ++i)
            QCOMPARE(history.at(i), (Hud::State{Hud::Kind::Text, QString::number(kShown - history.size() + i)}));
        for (qsizetype i = 0; i < log.size(); ++i)
            QCOMPARE(log.at(i).object.toInt(), int(kShown - log.size() + i));
        Hud::clearHistory();
        NotificationCenter::defaultCenter().clearPostedLog();
        Hud::showError(QStringLiteral("x"));
        QCOMPARE(Hud::history().size(), 1);
        QVERIFY(NotificationCenter::defaultCenter().postedLog().isEmpty());
        NotificationCenter::defaultCenter().reset();
    }

    void presenterCanBeInstalledAgain()
    {
        Hud::reset(); // drops the window's presenter
        Hud::showError(QStringLiteral("x"));
        QVERIFY(!Window::instance()->hudView()->isVisible());
        Window::instance()->installHudPresenter(); // picks up the current state
        QVERIFY(Window::instance()->hudView()->isVisible());
    }

    void alertActionsAreTriggeredByTitle()
    {
        QStringList calls;
        auto *alert = new AlertController(QStringLiteral("温馨提示"), QStringLiteral("您要拨打客服热线400-820-8820吗"));
        alert->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel, [&] { calls << "cancel"; });
        alert->addAction(QStringLiteral("拨打"), AlertController::ActionStyle::Default, [&] {
            calls << "call";
            // The alert is gone by the time the handler runs.
            QVERIFY(AlertController::visibleAlerts().isEmpty());
        });
        QVERIFY(AlertController::visibleAlerts().isEmpty());
        alert->present();
        QCOMPARE(AlertController::visibleAlerts(), QList<AlertController *>{alert});
        QCOMPARE(AlertController::topAlert()->message(), QStringLiteral("您要拨打客服热线400-820-8820吗"));
        QVERIFY(Window::instance()->overlayLayer()->isVisible());
        QVERIFY(alert->isVisible());
        QCOMPARE(alert->geometry(), Window::instance()->rect());

        // Two actions sit side by side, cancel on the left.
        const auto buttons = alert->findChildren<Button *>(QStringLiteral("alertAction"));
        QCOMPARE(buttons.size(), 2);
        Button *cancel = buttons.at(0)->currentTitle() == "取消" ? buttons.at(0) : buttons.at(1);
        Button *call = cancel == buttons.at(0) ? buttons.at(1) : buttons.at(0);
        QVERIFY(cancel->mapTo(alert, QPoint()).x() < call->mapTo(alert, QPoint()).x());
        QCOMPARE(cancel->mapTo(alert, QPoint()).y(), call->mapTo(alert, QPoint()).y());
        QVERIFY(alert->grab().save(QCoreApplication::applicationDirPath() + "/../screenshots/platform_alert.png"));

        QVERIFY(!alert->triggerAction(QStringLiteral("不存在")));
        QPointer<AlertController> guard(alert);
        QVERIFY(alert->triggerAction(QStringLiteral("拨打")));
        QCOMPARE(calls, QStringList{"call"});
        QVERIFY(AlertController::visibleAlerts().isEmpty());
        flushDeletions();
        QVERIFY(guard.isNull());
        QVERIFY(!Window::instance()->overlayLayer()->isVisible());
    }

    // A card laid on the overlay takes the typing into its first field that
    // can take it, in the order Tab visits them; one with none leaves the
    // focus with the screen.
    void aPopUpsFieldTakesTheFocus_data()
    {
        QTest::addColumn<QStringList>("fields"); // name:kind, in the order they are made
        QTest::addColumn<QString>("focused"); // empty: the screen's field keeps it
        QTest::newRow("one field") << QStringList{"password:line"} << "password";
        QTest::newRow("the first of two") << QStringList{"amount:line", "code:line"} << "amount";
        QTest::newRow("none that takes typing")
            << QStringList{"disabled:disabled", "readOnly:readonly", "hidden:hidden"} << "";
        QTest::newRow("past those that take none")
            << QStringList{"disabled:disabled", "readOnly:readonly", "hidden:hidden", "name:line"} << "name";
        QTest::newRow("a text view") << QStringList{"note:text"} << "note";
        QTest::newRow("no field at all") << QStringList{} << "";
    }
    void aPopUpsFieldTakesTheFocus()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, focused);
        QVERIFY(activeWindow());
        TextField *underneath = screenField();
        QCOMPARE(windowFocus(), underneath);

        auto *card = new QWidget;
        card->setObjectName(QStringLiteral("card"));
        auto *ok = new Button(QStringLiteral("确定"), card);
        ok->setGeometry(0, 120, 100, 40);
        int y = 0;
        for (const QString &field : std::as_const(fields)) {
            const QString name = field.section(':', 0, 0);
            const QString kind = field.section(':', 1);
            QWidget *made = nullptr;
            if (kind == "text") {
                made = new QPlainTextEdit(card);
            } else {
                auto *line = new TextField(card);
                line->setEnabled(kind != "disabled");
                line->setReadOnly(kind == "readonly");
                line->setVisible(kind != "hidden");
                made = line;
            }
            made->setObjectName(name);
            made->setGeometry(10, y, 200, 30);
            y += 30;
        }
        Window::instance()->addOverlay(card);
        QVERIFY(card->isVisible());

        QWidget *expected = focused.isEmpty() ? underneath : card->findChild<QWidget *>(focused);
        QVERIFY(expected);
        QCOMPARE(windowFocus(), expected);
        // What a person types goes there.
        QTest::keyClicks(windowFocus(), QStringLiteral("1357"));
        if (auto *line = qobject_cast<QLineEdit *>(expected))
            QCOMPARE(line->text(), QStringLiteral("1357"));
        else
            QCOMPARE(qobject_cast<QPlainTextEdit *>(expected)->toPlainText(), QStringLiteral("1357"));
        if (expected != underneath)
            QVERIFY(underneath->text().isEmpty());
        delete card;
    }

    // When the card goes, the focus goes back where it was if that can still
    // take it, else nowhere: never to a field the card hid, nor to whatever
    // follows in the tab chain of the screen beneath.
    void theFocusGoesBackWhenThePopUpGoes_data()
    {
        QTest::addColumn<QString>("before"); // what had the focus when the card came
        QTest::addColumn<QString>("meanwhile"); // what happened while it was up
        QTest::addColumn<QString>("after"); // where the focus is once it has gone
        QTest::newRow("back to the screen's field") << "screen field" << "" << "screen field";
        QTest::newRow("nothing had it") << "nothing" << "" << "nothing";
        QTest::newRow("the screen's field went") << "screen field" << "field hidden" << "nothing";
        QTest::newRow("the screen's field was disabled") << "screen field" << "field disabled" << "nothing";
        QTest::newRow("the app moved it on") << "screen field" << "other field focused" << "other field";
        QTest::newRow("a card over the card") << "screen field" << "second card over it" << "screen field";
    }
    void theFocusGoesBackWhenThePopUpGoes()
    {
        QFETCH(QString, before);
        QFETCH(QString, meanwhile);
        QFETCH(QString, after);
        QVERIFY(activeWindow());
        QWidget *screen = Window::instance()->rootViewController()->view();
        TextField *underneath = screenField();
        // Next in the tab chain after the card's field: where the toolkit
        // would put the focus of a widget that hides.
        auto *other = new TextField(screen);
        other->setObjectName(QStringLiteral("otherField"));
        other->setGeometry(20, 150, 200, 36);
        other->show();
        if (before == "nothing")
            underneath->resignFirstResponder();
        QCOMPARE(windowFocus(), before == "nothing" ? nullptr : static_cast<QWidget *>(underneath));

        auto makeCard = [](const char *name) {
            auto *card = new QWidget;
            card->setObjectName(QLatin1String(name));
            auto *field = new TextField(card);
            field->setObjectName(QStringLiteral("cardField"));
            field->setGeometry(10, 10, 200, 30);
            return card;
        };
        QWidget *card = makeCard("card");
        auto *cardField = card->findChild<TextField *>(QStringLiteral("cardField"));
        Window::instance()->addOverlay(card);
        QCOMPARE(windowFocus(), cardField);
        QVERIFY(cardField->isEditing());

        if (meanwhile == "field hidden") {
            underneath->hide();
        } else if (meanwhile == "field disabled") {
            underneath->setEnabled(false);
        } else if (meanwhile == "other field focused") {
            other->becomeFirstResponder();
        } else if (meanwhile == "second card over it") {
            QWidget *second = makeCard("second");
            Window::instance()->addOverlay(second);
            QCOMPARE(windowFocus(), second->findChild<QWidget *>(QStringLiteral("cardField")));
            second->hide();
            // Back in the first card, not under it.
            QCOMPARE(windowFocus(), cardField);
            delete second;
        }

        card->hide();
        QWidget *expected = after == "screen field" ? underneath : after == "other field" ? other : nullptr;
        QCOMPARE(windowFocus(), expected);
        QVERIFY(!cardField->isEditing());
        // Keys typed now reach no hidden field and no field the person did not choose.
        if (QWidget *focus = windowFocus())
            QTest::keyClicks(focus, QStringLiteral("24"));
        QCOMPARE(cardField->text(), QString());
        QCOMPARE(underneath->text(), after == "screen field" ? QStringLiteral("24") : QString());
        QCOMPARE(other->text(), after == "other field" ? QStringLiteral("24") : QString());

        // Shown again, the card takes it again, and gives it back again.
        Window::instance()->addOverlay(card);
        QCOMPARE(windowFocus(), cardField);
        card->hide();
        QCOMPARE(windowFocus(), expected);
        delete card;
    }

    void alertButtonsWorkByTap()
    {
        int ok = 0;
        auto *alert = new AlertController(QStringLiteral("提示"), QStringLiteral("只有一个按钮"));
        alert->addAction(QStringLiteral("确定"), AlertController::ActionStyle::Default, [&] { ++ok; });
        alert->present();
        auto *button = alert->findChild<Button *>(QStringLiteral("alertAction"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(ok, 1);
        // The backdrop of an alert takes no taps.
        auto *second = new AlertController(QStringLiteral("提示"), QString());
        second->addAction(QStringLiteral("确定"));
        second->present();
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(AlertController::visibleAlerts().size(), 1);
        second->dismiss();
        QVERIFY(AlertController::visibleAlerts().isEmpty());
    }

    void actionSheetBackdropCancels()
    {
        QStringList calls;
        auto *sheet = new AlertController(QStringLiteral("请选择头像来源"), QString(), AlertController::Style::ActionSheet);
        sheet->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel, [&] { calls << "取消"; });
        sheet->addAction(QStringLiteral("照相机"), AlertController::ActionStyle::Default, [&] { calls << "照相机"; });
        sheet->addAction(QStringLiteral("本地相簿"), AlertController::ActionStyle::Default, [&] { calls << "本地相簿"; });
        sheet->present();
        QCOMPARE(sheet->actionTitles(), (QStringList{"取消", "照相机", "本地相簿"}));
        // The cancel button sits lowest, on its own card.
        int cancelY = 0;
        int otherY = 0;
        for (Button *b : sheet->findChildren<Button *>(QStringLiteral("alertAction"))) {
            const int y = b->mapTo(sheet, QPoint()).y();
            if (b->currentTitle() == "取消")
                cancelY = y;
            else
                otherY = std::max(otherY, y);
        }
        QVERIFY(cancelY > otherY);
        QVERIFY(sheet->grab().save(QCoreApplication::applicationDirPath() + "/../screenshots/platform_sheet.png"));
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(100, 20));
        QCOMPARE(calls, QStringList{"取消"});
        QVERIFY(AlertController::visibleAlerts().isEmpty());
    }
};

QUORVEL_TEST_MAIN(TestHudAlerts)
#include "tst_hudalerts.moc"
