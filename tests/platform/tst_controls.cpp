#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TextFitting.h"
#include "platform/MainQueue.h"
#include "platform/PageControl.h"
#include "platform/Painting.h"
#include "platform/PickerWheel.h"
#include "platform/PlatformHooks.h"
#include "platform/SegmentedControl.h"
#include "platform/Switch.h"
#include "platform/TextField.h"
#include "platform/TextFieldDelegate.h"
#include "platform/TouchOutsideFields.h"
#include "support/Checked.h"
#include "support/LabelText.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QProxyStyle>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Labels fitted so far, counted through Label::setFittedHook().
qint64 s_fittings = 0;

struct Change {
    int location;
    int length;
    QString replacement;
    QString textWhenAsked;
};

class RecordingDelegate : public TextFieldDelegate
{
public:
    QList<Change> changes;
    QStringList calls;
    bool allowChanges = true;
    bool allowBegin = true;
    bool allowEnd = true;
    bool allowClear = true;

    bool shouldBeginEditing(TextField *) override
    {
        calls << "shouldBegin";
        return allowBegin;
    }
    void didBeginEditing(TextField *) override { calls << "didBegin"; }
    bool shouldEndEditing(TextField *) override
    {
        calls << "shouldEnd";
        return allowEnd;
    }
    void didEndEditing(TextField *) override { calls << "didEnd"; }
    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override
    {
        changes.append({location, length, replacement, field->text()});
        return allowChanges;
    }
    bool shouldClear(TextField *) override
    {
        calls << "shouldClear";
        return allowClear;
    }
    bool shouldReturn(TextField *) override
    {
        calls << "shouldReturn";
        return true;
    }
};

const QString kEmoji = QStringLiteral("\U0001F600"); // two UTF-16 units

void performEdit(TextField *field, const QString &action)
{
    if (action.startsWith("type:")) {
        QTest::keyClicks(field, action.mid(5));
    } else if (action == "emoji") {
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, kEmoji, Qt::NoModifier);
    } else if (action.startsWith("key:")) { // a character the key table does not know
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, action.mid(4), Qt::NoModifier);
    } else if (action.startsWith("keypad:")) {
        const QString text = action.mid(7);
        QTest::sendKeyEvent(QTest::Click, field, text == "," ? Qt::Key_Comma : Qt::Key_Period, text,
                            Qt::KeypadModifier);
    } else if (action.startsWith("ime:")) {
        QInputMethodEvent commit;
        commit.setCommitString(action.mid(4));
        QApplication::sendEvent(field, &commit);
    } else if (action == "backspace") {
        QTest::keyClick(field, Qt::Key_Backspace);
    } else if (action == "delete") {
        QTest::keyClick(field, Qt::Key_Delete);
    } else if (action.startsWith("paste:")) {
        QGuiApplication::clipboard()->setText(action.mid(6));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else if (action == "cut") {
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    } else {
        QFAIL(qPrintable("unknown action " + action));
    }
}

// A label beside `label`, set up alike, drawn by the style beneath the
// application's: the label as it was drawn before tails were cut.
QLabel *plainTwin(QLabel *label)
{
    auto *twin = new QLabel(label->parentWidget());
    auto *proxy = qobject_cast<QProxyStyle *>(QApplication::style());
    if (proxy)
        twin->setStyle(proxy->baseStyle());
    twin->setFont(label->font());
    twin->setPalette(label->palette());
    if (label->textFormat() == Qt::RichText)
        Label::useRichText(twin);
    twin->setWordWrap(label->wordWrap());
    twin->setAlignment(label->alignment());
    twin->setText(label->text());
    twin->setGeometry(label->geometry().translated(0, label->height() + 10));
    twin->show();
    return twin;
}

// A label of `text` that wraps, in `window`, as wide as `room` and 2 pixels.
// Long runs no line may end in, as servers send them: an address of 95
// letters and a transaction's number of 93 characters, in the sentences
// that carry them.
QString addressOf95Letters()
{
    return QStringLiteral("https://m.quorvel.com/app/activity/invite?channel=message&code="
                          "QV2405005BCDEFGHJKLMNPQRSTUVWXYZ");
}

QString transactionOf93Characters()
{
    return QStringLiteral("TXN") + QStringLiteral("2024060112345678901234567890").repeated(3) + QStringLiteral("123456");
}

QLabel *wrappedLabel(QWidget &window, int pixelSize, const QString &text, const QString &room)
{
    window.setAutoFillBackground(true);
    window.resize(400, 300);
    QLabel *label = Label::make(&window, QStringLiteral("remark"), pixelSize, Qt::black);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(text);
    label->setGeometry(0, 0, qCeil(QFontMetricsF(label->font()).horizontalAdvance(room)) + 2, 100);
    return label;
}

// `label` in `window` draws what a plain label of the lines `drawn`, not
// wrapped again, draws in its place.
void drawsAsPlainLines(QWidget &window, QLabel *label, const QString &drawn)
{
    QLabel *twin = plainTwin(label);
    twin->setWordWrap(false);
    twin->setText(drawn);
    twin->setGeometry(label->geometry());
    label->hide();
    const QImage twinPicture = window.grab(label->geometry()).toImage();
    twin->hide();
    label->show();
    QCOMPARE(window.grab(label->geometry()).toImage(), twinPicture);
}

// A field's hint too long for a narrow field.
const QString kRule = QStringLiteral("登录密码由8-16数字及字母组成");

QFont ruleFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

// The first lines a label that wraps the whole text at `width` shows
// (TextFitting::wrappedLines()), up to one line past maxLines (so that a
// caller sees whether more follows).
QStringList wholeTextLines(const QString &text, const QFont &font, int width, int maxLines)
{
    return TextFitting::wrappedLines(text, font, width).mid(0, maxLines + 1);
}

// Empty when fittedLines() shows what a label that wraps the whole text
// shows: its first lines, and where more follows, the last of them cut to
// make room for "…"; otherwise both, to read.
QString differsFromWholeText(const QString &text, const QFont &font, int width, int maxLines)
{
    const QStringList whole = wholeTextLines(text, font, width, maxLines);
    bool cut = false;
    const QStringList fitted = Label::fittedLines(text, font, width, maxLines, &cut);
    const bool more = whole.size() > maxLines;
    bool same = cut == more && fitted.size() == std::min<qsizetype>(whole.size(), maxLines);
    for (qsizetype i = 0; same && i < fitted.size(); ++i) {
        if (more && i == fitted.size() - 1) {
            same = fitted.at(i).endsWith(QChar(0x2026)) && whole.at(i).startsWith(fitted.at(i).chopped(1));
        } else {
            same = fitted.at(i) == whole.at(i);
        }
    }
    if (same)
        return QString();
    const auto shown = [](QStringList lines) {
        for (QString &line : lines)
            line = QLatin1Char('[') + line + QLatin1Char(']');
        return lines.join(QLatin1Char(' '));
    };
    return QStringLiteral("width %1, %2 px, %3 lines of \"%4\"\n  whole: %5\n  fitted: %6")
        .arg(width)
        .arg(font.pixelSize())
        .arg(maxLines)
        .arg(text, shown(whole.mid(0, maxLines + 1)), shown(fitted));
}

// Mixed texts such as servers send in messages and alerts, made of pieces of
// the kinds `kinds` names (a string of the letters below), drawn at random.
QString generatedText(QRandomGenerator &random, const QString &kinds, int pieces)
{
    const auto pick = [&random](const QStringList &list) { return list.at(random.bounded(int(list.size()))); };
    static const QStringList chinese = {"投", "资", "回", "款", "总", "额", "计", "划", "收", "益",
                                        "本", "金", "元", "您", "的", "已", "到", "账", "一", "二"};
    static const QStringList punctuation = {"，", "。", "：", "（", "）", "、", "！", "“", "”", "《", "》",
                                            ",", ".", ":", "(", ")", "-", "/", "%", "!", "?", "\"", ";", "…"};
    static const QStringList numbers = {"1,234.56", "1,000.00", "33,421.25", "0.5%", "12.5%", "¥1,000.00",
                                        "￥300.00", "2024-05-01", "13800138000", "6222 0212 3456 7890", "+86",
                                        "1.", "1,", "-3.2", "$5", "100%", "10:30", "1/2", "QV2405005", "(123)",
                                        "12,345,678.90"};
    static const QStringList links = {"https://example.com/path?a=1&b=2",
                                      "http://www.quorvel.cn/h5/invest/detail.html?id=1234567890", "www.abc.com",
                                      "a@b.cn", "mobile://open?url=x"};
    static const QStringList emoji = {"😀", "👍🏽", "👨‍👩‍👧‍👦", "🇨🇳", "🇺🇸🇨🇳", "❤️", "✅", "1️⃣", "🎉"};
    static const QStringList latin = {"the", "amount", "Quorvel", "investor", "a", "I", "withdrawal",
                                      "MMMMMMMM", "iiiiii", "WWW", "café", "naïve", "AV", "To", "ff", "fi"};
    static const QStringList odd = {"\u00a0", "\u200b", "\u00ad", "\t", "\u3000", "e\u0301", "\u2060"};
    static const QStringList unbreakable = {"x", "ab", "M", "0", "W1", "i", "一"};
    QString text;
    for (int i = 0; i < pieces; ++i) {
        switch (kinds.at(random.bounded(int(kinds.size()))).toLatin1()) {
        case 'c': // Chinese
            for (int n = 1 + random.bounded(12); n > 0; --n)
                text += pick(chinese);
            break;
        case 'p':
            text += pick(punctuation);
            break;
        case 'n': // a number, often right after a word or an ideograph
            text += (random.bounded(2) ? pick(latin) : random.bounded(2) ? pick(chinese) : QString()) + pick(numbers);
            break;
        case 'u':
            text += pick(links);
            break;
        case 'e':
            text += pick(emoji);
            break;
        case 'l':
            text += pick(latin);
            break;
        case 's': // spaces, now and then many
            text += QString(random.bounded(6) ? 1 : 2 + random.bounded(12), QLatin1Char(' '));
            break;
        case 'b':
            text += QLatin1Char('\n');
            break;
        case 'o': // tabs, spaces that do not break, marks that join
            text += pick(odd);
            break;
        case 'r': // a run no line can hold, a number right after it now and then
            text += pick(unbreakable).repeated(10 + random.bounded(random.bounded(4) ? 60 : 400));
            if (random.bounded(2))
                text += pick(numbers);
            break;
        }
    }
    return text;
}


QString withoutTrailingSpaces(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// A wrapped text's lines placed in the whole text: where each starts and
// ends, and whether one of the text's own line breaks stands before it.
// Empty when a line is not the next piece of the text.
struct PlacedLine {
    qsizetype start = 0;
    qsizetype end = 0;
    bool afterBreak = false;
};
QList<PlacedLine> placedLines(const QString &whole, const QStringList &lines)
{
    QList<PlacedLine> placed;
    qsizetype pos = 0;
    for (const QString &line : lines) {
        PlacedLine at{pos, pos, false};
        while (whole.mid(at.start, line.size()) != line && at.start < whole.size() && whole.at(at.start).isSpace()) {
            if (whole.at(at.start) == QLatin1Char('\n') || whole.at(at.start) == QLatin1Char('\r'))
                at.afterBreak = true;
            ++at.start;
        }
        if (whole.mid(at.start, line.size()) != line)
            return {};
        at.end = at.start + line.size();
        placed.append(at);
        pos = at.end;
    }
    return placed;
}

// The gaps of a text (the gap before text[i]) where a line must not end, by
// the break rule as these tests read it, apart from the code: inside a
// figure, between a figure and its unit (a space between them or not: in
// "123.45 元" the gaps before the space and before "元", and inside a unit of
// two characters), and before a range's dash (and the space before it).
QList<bool> heldGaps(const QString &text)
{
    static const QRegularExpression unitAfterFigure(
        QStringLiteral("^ ?(?:万元|个月|元|月|天|年|笔|期|个|张|次|时|分|秒)"));
    QList<bool> held(text.size() + 1, false);
    for (const auto &[start, end] : ScreenTest::figuresIn(text)) {
        for (qsizetype gap = start + 1; gap < end; ++gap)
            held[gap] = true;
        const QRegularExpressionMatch unit = unitAfterFigure.match(text.mid(end, 3));
        for (qsizetype gap = end; unit.hasMatch() && gap < end + unit.capturedLength(); ++gap)
            held[gap] = true;
    }
    for (qsizetype at = 1; at < text.size(); ++at) {
        if (ScreenTest::isRangeDashAt(text, at)) {
            held[at] = true;
            // Nor with a space before it.
            if (text.at(at - 1) == QLatin1Char(' '))
                held[at - 1] = true;
        }
    }
    return held;
}

// What is wrong with the lines a label that wraps at `width` shows of
// `whole`, by the rule as these tests read it: a line wider than the width
// (but one character wider than it, alone on its line: no line is drawn
// past the label's sides); a line that ends where the rule holds the text
// together (a figure broken, parted from its unit, a line that starts with a
// range's dash) though what it holds there fits a line of its own, or before
// the width ends (the next character would have fitted on the line); or a
// line that ends before two ideographs, where the text does not hold
// together, though the first of them would have fitted on it. A line is
// measured as it is drawn, with the spaces that start it. Empty when they
// are sound.
QString wrapFault(const QString &whole, const QStringList &lines, const QFont &font, int width)
{
    const QList<PlacedLine> placed = placedLines(whole, lines);
    if (placed.isEmpty() && !lines.isEmpty())
        return QStringLiteral("the lines are not the text");
    const QList<bool> held = heldGaps(whole);
    const auto fits = [&](const QString &line) { return ScreenTest::fitsIn(line, font, width); };
    const auto isIdeograph = [](QChar c) { return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff; };
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const PlacedLine &line = placed.at(i);
        const QString ink = lines.at(i).trimmed();
        if (!fits(lines.at(i)) && QTextBoundaryFinder(QTextBoundaryFinder::Grapheme, ink).toNextBoundary() != ink.size())
            return QStringLiteral("line %1 is wider than %2: [%3]").arg(i + 1).arg(width).arg(lines.at(i));
        if (i + 1 == placed.size() || placed.at(i + 1).afterBreak)
            continue;
        const qsizetype next = placed.at(i + 1).start;
        if (!held.at(next)) {
            if (next + 1 < whole.size() && isIdeograph(whole.at(next)) && isIdeograph(whole.at(next + 1))
                && !held.at(next + 1) && fits(withoutTrailingSpaces(whole.mid(line.start, next + 1 - line.start))))
                return QStringLiteral("line %1 could hold \"%2\": [%3]").arg(i + 1).arg(whole.at(next)).arg(lines.at(i));
            continue;
        }
        // What the rule holds together around the break: a figure with its
        // unit, a range's amount with its dash; on a line of its own, with
        // the spaces that start the line.
        qsizetype from = next - 1;
        while (from > 0 && held.at(from))
            --from;
        while (from < next && whole.at(from).isSpace())
            ++from;
        if (whole.mid(line.start, from - line.start).trimmed().isEmpty())
            from = line.start;
        qsizetype to = next + 1;
        while (to < whole.size() && held.at(to))
            ++to;
        const QString run = withoutTrailingSpaces(whole.mid(from, to - from));
        if (fits(run))
            return QStringLiteral("line %1 breaks \"%2\", which fits a line of its own: [%3]")
                .arg(i + 2).arg(run, lines.at(i + 1));
        if (fits(withoutTrailingSpaces(whole.mid(line.start, next + 1 - line.start))))
            return QStringLiteral("line %1 breaks \"%2\" before the width ends: [%3]")
                .arg(i + 1).arg(run, lines.at(i));
    }
    return {};
}

// Texts such as a record's remark or a message holds: words (a few Latin,
// ending in a glyph whose ink reaches past its advance), figures with their
// units, a space before the unit or not, ranges, punctuation; at least one
// figure.
QString figuresAndUnits(QRandomGenerator &random)
{
    const auto pick = [&random](const QStringList &list) { return list.at(random.bounded(int(list.size()))); };
    static const QStringList words{"预计收益", "已到账", "手续费", "请查收", "起购金额", "投资期限", "锁定期", "应付利息",
                                   "本金", "折让", "年化", "计", "您", "Quorvel", "amount/", "left"};
    static const QStringList figures{"123.45", "2", "100", "8.50%", "1,234.56", "12", "0.55‰", "19.56", "1.5",
                                     "9,876,543.21", "−19.56", "2024-06-01", "6222 0212 3456 7890"};
    static const QStringList units{"元", "个月", "天", "万元", "笔", "期"};
    static const QStringList marks{"，", "。", "：", "、", " ", "（", "）"};
    QString text;
    for (int pieces = 3 + random.bounded(14); pieces > 0; --pieces) {
        switch (random.bounded(6)) {
        case 0: case 1:
            text += pick(words);
            break;
        case 2: case 3:
            text += (random.bounded(2) ? QStringLiteral(" ") : QString()) + pick(figures);
            if (random.bounded(4))
                text += (random.bounded(2) ? QStringLiteral(" ") : QString()) + pick(units);
            break;
        case 4:
            text += pick(marks);
            break;
        case 5:
            text += pick(figures) + pick(units) + (random.bounded(2) ? QStringLiteral("-") : QStringLiteral(" ~ "))
                    + pick(figures) + pick(units);
            break;
        }
    }
    // A text without a figure wraps as laid out: nothing in it is held.
    if (!std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }))
        text += pick(figures) + pick(units);
    return text;
}
} // namespace

Q_DECLARE_METATYPE(TextField::KeyboardType)

class TestControls : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppHome> m_home;

    // A column `width` wide in a white `window`, laid out top to bottom
    // with no margins and no spacing.
    static QVBoxLayout *columnIn(QWidget &window, int width)
    {
        window.setAutoFillBackground(true);
        window.resize(400, 900);
        auto *column = new QWidget(&window);
        column->setFixedWidth(width);
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        return layout;
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        Animation::setInstant(true);
        Clock::setManual(true);
    }
    void cleanup()
    {
        Clock::setManual(false);
        PlatformHooks::reset();
        m_home.reset();
    }

    void animationIsInstantWhenAsked()
    {
        QCOMPARE(Animation::duration(0.3), 0);
        QWidget w;
        auto *animation = new QPropertyAnimation(&w, "pos", &w);
        animation->setEndValue(QPoint(40, 50));
        animation->setDuration(Animation::duration(0.3));
        animation->start();
        QCOMPARE(w.pos(), QPoint(40, 50)); // done inside start()
        bool done = false;
        Animation::run(&w, 0.3, {}, [&] { done = true; });
        QVERIFY(done);
        Animation::setInstant(false);
        QCOMPARE(Animation::duration(0.3), 300);
    }

    // --- Button ------------------------------------------------------------

    void buttonStates_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QColor>("titleColor");
        QTest::addColumn<QColor>("background");
        QTest::newRow("normal") << true << false << false << "获取验证码" << QColor(Qt::white) << QColor(Qt::blue);
        QTest::newRow("disabled") << false << false << false << "60s" << QColor(Qt::gray) << QColor(Qt::lightGray);
        QTest::newRow("selected") << true << true << false << "已选" << QColor(Qt::white) << QColor(Qt::red);
        // Highlighted has only a background of its own: the title falls back to normal.
        QTest::newRow("highlighted") << true << false << true << "获取验证码" << QColor(Qt::white) << QColor(Qt::darkBlue);
        // Disabled wins over selected.
        QTest::newRow("disabled+selected") << false << true << false << "60s" << QColor(Qt::gray) << QColor(Qt::lightGray);
    }

    void buttonStates()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, selected);
        QFETCH(bool, down);
        QFETCH(QString, title);
        QFETCH(QColor, titleColor);
        QFETCH(QColor, background);
        Button button;
        button.setTitle(QStringLiteral("获取验证码"));
        button.setTitle(QStringLiteral("60s"), Button::Disabled);
        button.setTitle(QStringLiteral("已选"), Button::Selected);
        button.setTitleColor(Qt::white);
        button.setTitleColor(Qt::gray, Button::Disabled);
        button.setBackgroundColor(Qt::blue);
        button.setBackgroundColor(Qt::darkBlue, Button::Highlighted);
        button.setBackgroundColor(Qt::lightGray, Button::Disabled);
        button.setBackgroundColor(Qt::red, Button::Selected);
        button.setDimsWhenHighlighted(false);
        button.setEnabled(enabled);
        button.setSelected(selected);
        button.setDown(down);
        QCOMPARE(button.currentTitle(), title);
        if (!down)
            QCOMPARE(button.text(), title); // the widget's text follows the shown title
        QCOMPARE(button.currentTitleColor(), titleColor);
        QCOMPARE(button.currentBackgroundColor(), background);
        QVERIFY(!button.grab().isNull()); // paints in every state
    }

    // A title that fits is drawn whole wherever it is aligned (a right-aligned
    // title is given exactly its own width).
    void buttonTitleThatFitsIsNotCut_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::newRow("left") << int(Qt::AlignLeft);
        QTest::newRow("right") << int(Qt::AlignRight);
    }
    void buttonTitleThatFitsIsNotCut()
    {
        QFETCH(int, alignment);
        auto ink = [](Button &button) {
            const QImage image = button.grab().toImage();
            int dark = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    dark += qGray(image.pixel(x, y)) < 128;
            return dark;
        };
        auto make = [](Qt::Alignment a) {
            auto button = std::make_unique<Button>(QStringLiteral("忘记支付密码?"));
            button->setTitleColor(Qt::black);
            button->setContentAlignment(a);
            button->resize(200, 30);
            return button;
        };
        const auto centred = make(Qt::AlignHCenter);
        const auto aligned = make(Qt::Alignment(alignment));
        const int expected = ink(*centred);
        QVERIFY(expected > 0);
        QVERIFY2(qAbs(ink(*aligned) - expected) * 10 < expected, "the title lost characters");
    }

    // A row narrower than a button's title: the button gives way instead of
    // widening the row, and its title shrinks to fit down to the least size
    // it allows (then it is cut).
    void buttonInANarrowRowGivesWay_data()
    {
        QTest::addColumn<int>("rowWidth");
        QTest::addColumn<int>("minimumPixelSize");
        QTest::addColumn<int>("expectedPixelSize");
        QTest::newRow("room enough") << 400 << 12 << 15;
        QTest::newRow("shrinks to fit") << 160 << 12 << -1;
        QTest::newRow("no smaller than allowed") << 60 << 12 << 12;
        QTest::newRow("never shrinks when not asked") << 160 << 0 << 15;
    }
    void buttonInANarrowRowGivesWay()
    {
        QFETCH(int, rowWidth);
        QFETCH(int, minimumPixelSize);
        QFETCH(int, expectedPixelSize);
        QWidget row;
        auto *layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *button = new Button(QStringLiteral("中国工商银行 尾号(0123)"), &row);
        button->setMinimumFontPixelSize(minimumPixelSize);
        layout->addWidget(button);
        row.resize(rowWidth, 40);
        row.show();
        layout->activate();
        QVERIFY(row.minimumSizeHint().width() <= 60);
        QCOMPARE(button->width(), rowWidth);
        const int pixelSize = button->titleFont().pixelSize();
        if (expectedPixelSize > 0) {
            QCOMPARE(pixelSize, expectedPixelSize);
        } else {
            QVERIFY(pixelSize < 15 && pixelSize > minimumPixelSize);
            QVERIFY(QFontMetrics(button->titleFont()).horizontalAdvance(button->title()) <= rowWidth);
        }
    }

    void buttonTapsOnlyWhenEnabled()
    {
        Button button(QStringLiteral("登录"));
        button.resize(100, 40);
        QSignalSpy taps(&button, &Button::touchUpInside);
        QStringList actions;
        PlatformHooks::setControlActionHook([&](QObject *control, const QString &action) {
            if (control == &button)
                actions << action;
        });
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps.count(), 1);
        button.setEnabled(false);
        QTest::mouseClick(&button, Qt::LeftButton);
        button.sendTouchUpInside();
        QCOMPARE(taps.count(), 1);
        QCOMPARE(actions, QStringList{"touchUpInside"});
        // A press that leaves the button before release is no tap.
        button.setEnabled(true);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(300, 10));
        QCOMPARE(taps.count(), 1);
    }

    void buttonDropsRepeatedTapsWithinItsInterval()
    {
        Button button(QStringLiteral("提交"));
        button.resize(100, 40);
        button.setAcceptEventInterval(2.0);
        QCOMPARE(button.acceptEventInterval(), 2.0);
        QSignalSpy taps(&button, &Button::touchUpInside);
        QTest::mouseClick(&button, Qt::LeftButton);
        Clock::advance(1.0);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps.count(), 1);
        Clock::advance(1.5);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps.count(), 2);
    }

    // --- Label -------------------------------------------------------------

    // A one-line text too long for its label ends in "…" at the right edge:
    // the longest start of the text that leaves room for it. The room here
    // holds `shown` and "…" and half the next character, not the whole next one.
    void labelCutsATooLongLineWithAnEllipsis_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("alignment");
        QTest::newRow("latin") << "MMMMMMMMMMMMMMMMMMMM" << "MMMMMMM" << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("a product's name") << "小微企业经营周转贷款项目Quorvel" << "小微企业经营周转贷款项目Q"
                                          << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("right-aligned") << "一二三四五六七八九十" << "一二三四五" << int(Qt::AlignRight | Qt::AlignVCenter);
        QTest::newRow("centred") << "一二三四五六七八九十" << "一二三" << int(Qt::AlignCenter);
    }
    void labelCutsATooLongLineWithAnEllipsis()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, alignment);
        QWidget window;
        window.resize(400, 100);
        QLabel *label = Label::make(&window, QStringLiteral("name"), 16, Qt::black);
        const QFontMetricsF metrics(label->font());
        const QString withEllipsis = shown + QChar(0x2026);
        const qreal next = metrics.horizontalAdvance(text.at(shown.size()));
        const int width = qCeil(metrics.horizontalAdvance(withEllipsis) + next / 2);
        QVERIFY(metrics.horizontalAdvance(text) > width);
        label->setText(text);
        label->setAlignment(Qt::Alignment(alignment));
        label->setGeometry(0, 0, width, 26);
        QLabel *expected = Label::make(&window, QStringLiteral("expected"), 16, Qt::black);
        expected->setText(withEllipsis);
        expected->setAlignment(Qt::Alignment(alignment));
        expected->setGeometry(0, 40, width, 26);
        window.show();
        QCOMPARE(label->grab().toImage(), expected->grab().toImage());
        QCOMPARE(label->text(), text); // the label's text stays whole
    }

    // The tests' own reading of figures (LabelText.h) against texts worked
    // by hand: a drawn line that holds part of a figure, "…" that takes part
    // of one, or a text whose one figure is gone, is a fault.
    void figureFaultReadsFiguresOfEveryShape_data()
    {
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<bool>("fault");
        QTest::newRow("whole") << "到期日 2024-06-01" << "到期日 2024-06-01" << false;
        QTest::newRow("a date on a line of its own") << "到期日 2024-06-01" << "到期日\n2024-06-01" << false;
        QTest::newRow("a date broken after its year") << "到期日 2024-06-01" << "到期日 2024-\n06-01" << true;
        QTest::newRow("a date cut after its year") << "到期日 2024-06-01 到账" << "到期日 2024…" << true;
        QTest::newRow("a time broken after its hour") << "12:30:45" << "12:\n30:45" << true;
        QTest::newRow("a slash date broken") << "2027/01/10" << "2027/\n01/10" << true;
        QTest::newRow("a sign left above") << "本期收益-1,234.56元" << "本期收益-\n1,234.56元" << true;
        QTest::newRow("a sign with its amount") << "本期收益-1,234.56元" << "本期收益\n-1,234.56元" << false;
        QTest::newRow("a rate without its %") << "年化 8.50% 起" << "年化 8.50\n% 起" << true;
        QTest::newRow("a range parts after its ~") << "100.00~200,000.00" << "100.00~\n200,000.00" << false;
        QTest::newRow("a range parts before its ~") << "100.00~200,000.00" << "100.00\n~200,000.00" << true;
        QTest::newRow("a range cut after its ~") << "100.00~200,000.00元" << "100.00~…" << true;
        QTest::newRow("a grouped number broken") << "卡号 6222 0212 3456 7890" << "卡号 6222 0212\n3456 7890" << true;
        QTest::newRow("an amount reduced to its unit") << "1,888.88元" << "…元" << true;
        QTest::newRow("an amount reduced to …") << "12,345,678.90" << "…" << true;
        QTest::newRow("one figure lost") << "累计收益 9,876,543.21" << "累计收益…" << true;
        QTest::newRow("one figure kept, the rest cut") << "1,234.56元 回款中待确认" << "1,234.56元…" << false;
        QTest::newRow("one of two figures cut whole") << "回款 1,234.56元 待收 5,678.90元" << "回款 1,234.56元…" << false;
        QTest::newRow("not the text") << "1,234.56元" << "1,234.57元" << true;
        QTest::newRow("a unit on a line of its own") << "应付利息19.56元" << "应付利息19.56\n元" << true;
        QTest::newRow("a unit after a space on a line of its own") << "期限 12 个月" << "期限 12\n个月" << true;
        QTest::newRow("a figure with its unit") << "应付利息19.56元" << "应付利息\n19.56元" << false;
        QTest::newRow("a rate per mille without its ‰") << "罚息0.55‰" << "罚息0.55\n‰" << true;
        QTest::newRow("a minus sign left above") << "收益−1,234.56元" << "收益−\n1,234.56元" << true;
        QTest::newRow("a range parts after its dash")
            << "12,345,678.00元-9,876,543,210,000.00元" << "12,345,678.00元-\n9,876,543,210,000.00元" << false;
        QTest::newRow("a range's dash starts a line")
            << "12,345,678.00元-9,876,543,210,000.00元" << "12,345,678.00元\n-9,876,543,210,000.00元" << true;
        QTest::newRow("a unit on a text's own line") << "合计19.56\n元整" << "合计19.56\n元整" << false;
        QTest::newRow("a line that starts with the space after a line break")
            << "请登录 \r\n 使用网银充值。" << "请登录\n 使用网银充值。" << false;
    }
    void figureFaultReadsFiguresOfEveryShape()
    {
        QFETCH(QString, whole);
        QFETCH(QString, drawn);
        QFETCH(bool, fault);
        const QString found = ScreenTest::figureFault(whole, drawn);
        QVERIFY2(found.isEmpty() != fault, qPrintable(found.isEmpty() ? QStringLiteral("no fault") : found));
    }

    // A figure too wide for its label shrinks as the phone's fit-to-width
    // does, at most by a quarter (16 to 12 pixels); past that it takes the
    // lines the label's height holds, broken between figures of every shape
    // (a range after its "~"), or ends in "…" before or after a whole figure.
    // A text whose one figure "…" would take shrinks below the floor as far
    // as the figure needs (size 0 below: the largest size at which what is
    // shown fits the width, worked out here). What is drawn is what shown()
    // says, and each of its lines holds only whole figures.
    void labelShowsAFigureWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("room"); // the width: this text's at `size` pixels (12 when 0), and 2
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("shown");
        QTest::newRow("an amount shrinks") << "12,345,678.90" << "12,345,678.90" << 13 << 22 << "12,345,678.90";
        QTest::newRow("a rate shrinks") << "年化 12.50%" << "年化 12.50%" << 14 << 22 << "年化 12.50%";
        QTest::newRow("only a figure, too wide at the floor") << "12,345,678.90" << "12,345,678" << 0 << 22 << "12,345,678.90";
        QTest::newRow("a figure and its unit") << "1,888.88元" << "1,888.8" << 0 << 22 << "1,888.88元";
        QTest::newRow("a figure after words") << "累计收益 9,876,543.21" << "累计收益 9,876,543" << 0 << 22
                                               << "累计收益 9,876,543.21";
        QTest::newRow("cut after it") << "1,234.56元 回款中待确认" << "1,234.56元 …" << 12 << 22 << "1,234.56元…";
        QTest::newRow("two figures, the second cut whole")
            << "回款 1,234.56元 待收 5,678.90元" << "回款 1,234.56元 待" << 12 << 22 << "回款 1,234.56元…";
        QTest::newRow("a signed amount keeps its sign")
            << "本期收益-1,234.56元" << "-1,234.56元" << 12 << 44 << "本期收益\n-1,234.56元";
        QTest::newRow("a date") << "到期日 2024-06-01" << "2024-06-01" << 12 << 44 << "到期日\n2024-06-01";
        QTest::newRow("a time") << "时间 12:30:45" << "时间 12:30" << 12 << 44 << "时间\n12:30:45";
        QTest::newRow("a slash date") << "到期 2027/01/10 到账" << "2027/01/10" << 12 << 66 << "到期\n2027/01/10\n到账";
        QTest::newRow("a grouped number")
            << "卡号 6222 0212 3456 7890" << "6222 0212 3456 7890" << 12 << 44 << "卡号\n6222 0212 3456 7890";
        QTest::newRow("a range parts after its ~") << "100.00~200,000.00" << "200,000.00" << 12 << 44 << "100.00~\n200,000.00";
        QTest::newRow("a range on one line, never cut after its ~")
            << "100.00~200,000.00元" << "100.00~200,000" << 0 << 22 << "100.00~200,000.00元";
        QTest::newRow("a range parts after its dash, which is no minus")
            << "12,345,678.00元-9,876,543,210,000.00元" << "9,876,543,210,000.00元" << 12 << 44
            << "12,345,678.00元-\n9,876,543,210,000.00元";
        QTest::newRow("a unit stays with its figure") << "应付利息19.56元" << "应付利息19.56" << 12 << 44 << "应付利息\n19.56元";
        QTest::newRow("a unit after a space stays with its figure")
            << "投资期限 12 个月" << "投资期限 12" << 12 << 44 << "投资期限\n12 个月";
        QTest::newRow("a minus sign keeps its amount") << "本期收益−1,234.56元" << "−1,234.56元" << 12 << 44
                                                       << "本期收益\n−1,234.56元";
        QTest::newRow("a rate per mille keeps its ‰") << "日罚息率0.55‰" << "日罚息率0.55" << 12 << 44 << "日罚息率\n0.55‰";
        QTest::newRow("words after a rate are no unit") << "0.5%加息" << "0.5" << 0 << 22 << "0.5%…";
        QTest::newRow("a name's code stays on its line")
            << "安鑫计划优选QV2405005-转让12" << "安鑫计划优选QV240" << 12 << 44 << "安鑫计划优选\nQV2405005-转让12";
    }
    void labelShowsAFigureWhole()
    {
        QFETCH(QString, text);
        QFETCH(QString, room);
        QFETCH(int, size);
        QFETCH(int, height);
        QFETCH(QString, shown);
        QWidget window;
        window.resize(400, 200);
        QLabel *label = Label::make(&window, QStringLiteral("figure"), 16, Qt::black);
        label->setText(text);
        QFont at = label->font();
        at.setPixelSize(size > 0 ? size : 12);
        const int width = qCeil(QFontMetricsF(at).horizontalAdvance(room)) + 2;
        QVERIFY(qCeil(QFontMetricsF(label->font()).horizontalAdvance(text)) > width);
        label->setGeometry(0, 0, width, height);
        window.show();
        if (size == 0) {
            // Below the floor: the largest size at which the text fits.
            size = 11;
            at.setPixelSize(size);
            while (size > 1 && qCeil(QFontMetricsF(at).horizontalAdvance(shown)) > width)
                at.setPixelSize(--size);
        }
        const Label::Shown drawn = Label::shown(label);
        QCOMPARE(drawn.text, shown);
        QCOMPARE(drawn.font.pixelSize(), size);
        QCOMPARE(label->text(), text);
        const QString fault = ScreenTest::figureFault(text, drawn.text);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // Drawn as a plain label of that text and size draws it.
        QLabel *twin = plainTwin(label);
        twin->setFont(drawn.font);
        twin->setText(drawn.text);
        QCOMPARE(label->grab().toImage(), twin->grab().toImage());
    }

    // A text with line breaks of any kind in a label that does not wrap is
    // drawn as its own lines, not fitted as one line (cut or shrunk).
    void labelWithLineBreaksIsNotFitted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("\\n") << "第一行很长的说明文字\n第二行1,234.56元";
        QTest::newRow("U+2028") << "第一行很长的说明文字\u2028第二行1,234.56元";
        QTest::newRow("U+2029") << "第一行很长的说明文字\u2029第二行1,234.56元";
    }
    void labelWithLineBreaksIsNotFitted()
    {
        QFETCH(QString, text);
        QWidget window;
        window.resize(400, 100);
        QLabel *label = Label::make(&window, QStringLiteral("lines"), 16, Qt::black);
        label->setText(text);
        label->setGeometry(0, 0, 60, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const Label::Shown drawn = Label::shown(label);
        QCOMPARE(drawn.text, text);
        QCOMPARE(drawn.font.pixelSize(), 16);
        QVERIFY(!drawn.cut);
    }

    // A label that wraps breaks where its text's script lets it, but never
    // between a figure and its unit, inside a figure, or before a range's
    // dash: a range parts after it. It draws the lines it says it shows, as
    // a plain label of them draws them. At 13 pixels an ideograph is 13 wide.
    void wrappedLabelKeepsFiguresWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("room"); // the width: this text's, and 2
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("a unit stays with its figure")
            << "折让10.00元，应付利息19.56元" << "折让10.00元，应付利息19.56" << QStringList{"折让10.00元，应付利息", "19.56元"};
        QTest::newRow("a unit after a text's line break")
            << "购买安鑫计划\n本金1,000.00元，应付利息19.56元" << "本金1,000.00元，应付利息19.56"
            << QStringList{"购买安鑫计划", "本金1,000.00元，应付利息", "19.56元"};
        QTest::newRow("a range parts after its dash")
            << "投资区间12,345,678.00元-9,876,543,210,000.00元" << "投资区间12,345,678.00元-9,8"
            << QStringList{"投资区间12,345,678.00元-", "9,876,543,210,000.00元"};
        QTest::newRow("a range with spaces parts after its ~")
            << "投资区间 100.00元 ~ 200,000.00元" << "投资区间 100.00元 ~ 200,0"
            << QStringList{"投资区间 100.00元 ~", "200,000.00元"};
        QTest::newRow("a text's own line break, spaces around it")
            << "温馨提示:充值1,000.00元以上请登录 \r\n 使用网银充值。" << "温馨提示:充值1,000.00元以上请登录 使用网银充值。"
            << QStringList{"温馨提示:充值1,000.00元以上请登录", " 使用网银充值。"};
        QTest::newRow("a signed amount and a rate per mille")
            << "调整−19.56元，罚息0.55‰" << "调整−19.56元，罚息0.55" << QStringList{"调整−19.56元，罚息", "0.55‰"};
    }
    void wrappedLabelKeepsFiguresWhole()
    {
        QFETCH(QString, text);
        QFETCH(QString, room);
        QFETCH(QStringList, lines);
        QWidget window;
        QLabel *label = wrappedLabel(window, 13, text, room);
        const int width = label->width();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString drawn = Label::shown(label).text;
        QCOMPARE(drawn.split(QLatin1Char('\n')), lines);
        QCOMPARE(label->text(), text);
        const QString fault = ScreenTest::figureFault(text, drawn);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // Drawn as a plain label of those lines draws them.
        CHECKED(drawsAsPlainLines(window, label, drawn));
        // A screen that sizes a card to the label measures those lines.
        QCOMPARE(Label::wrappedText(text, label->font(), width), drawn);
    }

    // A figure keeps its unit on a wrapped line whether a space stands
    // between them or not: at a width that fits the words and the figure
    // but not the unit (a layout that breaks after every space, or between a
    // figure and an ideograph, parts them there), the figure goes down with
    // its unit. Each line fits, the label draws the lines it says, and a
    // screen that sizes a card to it measures those lines, none wrapped again.
    void wrappedLabelKeepsAUnitAfterASpace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("room"); // the width: this text's, and 2
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("123.45 元") << "计收益 123.45 元。" << "计收益 123.45" << QStringList{"计收益", "123.45 元。"};
        QTest::newRow("2 元") << "已到账，手续费 2 元，请查收。" << "已到账，手续费 2"
                             << QStringList{"已到账，手续费", "2 元，请查收。"};
        QTest::newRow("100 元 after a rate") << "8.50%，起购金额 100 元。" << "8.50%，起购金额 100"
                                           << QStringList{"8.50%，起购金额", "100 元。"};
        const QList<std::pair<QString, QString>> units{
            {"应付利息", "19.56元"}, {"投资期限", "12个月"}, {"锁定期", "30天"}, {"起投金额", "1.5万元"}};
        for (const auto &[words, figure] : units) {
            const qsizetype unit = std::find_if(figure.cbegin(), figure.cend(), [](QChar c) { return c.unicode() > 0x7f; })
                                   - figure.cbegin();
            const QString spaced = figure.left(unit) + QLatin1Char(' ') + figure.mid(unit);
            QTest::addRow("%s", qPrintable(figure))
                << words + figure + "。" << words + figure.left(unit) << QStringList{words, figure + "。"};
            QTest::addRow("%s", qPrintable(spaced))
                << words + QLatin1Char(' ') + spaced + "。" << words + QLatin1Char(' ') + figure.left(unit)
                << QStringList{words, spaced + "。"};
        }
    }
    void wrappedLabelKeepsAUnitAfterASpace()
    {
        QFETCH(QString, text);
        QFETCH(QString, room);
        QFETCH(QStringList, lines);
        QWidget window;
        QLabel *label = wrappedLabel(window, 14, text, room);
        const QFont font = label->font();
        const int width = label->width();
        // The width puts the break between the figure and its unit for a
        // layout that breaks wherever the script or a space lets it.
        QCOMPARE(ScreenTest::naiveLines(text, font, width).first(), room);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QString drawn = Label::shown(label).text;
        QCOMPARE(drawn.split(QLatin1Char('\n')), lines);
        const QString fault = wrapFault(text, lines, font, width);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        for (const QString &line : lines)
            QVERIFY2(qCeil(QFontMetricsF(font).horizontalAdvance(line)) <= width, qPrintable(line));
        // Drawn as a plain label of those lines draws them.
        CHECKED(drawsAsPlainLines(window, label, drawn));
        // A screen that sizes a card to the label measures those lines.
        const QString measured = Label::wrappedText(text, font, width);
        QCOMPARE(measured, drawn);
        const QFontMetrics metrics(font);
        QCOMPARE(metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, measured).height(),
                 metrics.boundingRect(QRect(0, 0, width, 100000), 0, drawn).height());
    }

    // Texts of words, figures and units at widths of every size, shown by a
    // label that wraps: no line ends where the rule holds the text together,
    // no line is wider than the label where a line could have ended inside
    // it, and a screen that measures the label's lines counts those lines.
    void wrappedLabelBreaksByTheRule_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("13 px") << 13;
        QTest::newRow("14 px") << 14;
        QTest::newRow("17 px") << 17;
    }
    void wrappedLabelBreaksByTheRule()
    {
        QFETCH(int, pixelSize);
        QRandomGenerator random(790 + pixelSize);
        QWidget window;
        QLabel *label = Label::make(&window, QStringLiteral("remark"), pixelSize, Qt::black);
        label->setWordWrap(true);
        QStringList faults;
        qsizetype breaks = 0;
        for (int i = 0; i < 1500; ++i) {
            const QString text = figuresAndUnits(random);
            const int width = 60 + random.bounded(300);
            label->setText(text);
            label->setGeometry(0, 0, width, 400);
            const QStringList lines = Label::shown(label).text.split(QLatin1Char('\n'));
            breaks += lines.size() - 1;
            QString fault = wrapFault(text, lines, label->font(), width);
            // A screen that sizes a card to the label measures its lines as
            // they are, none wrapped again where each fits.
            const QFontMetrics metrics(label->font());
            const QString measured = Label::wrappedText(text, label->font(), width);
            const auto fits = [&](const QString &line) {
                return qCeil(QFontMetricsF(label->font()).horizontalAdvance(line)) <= width;
            };
            if (fault.isEmpty() && std::all_of(lines.cbegin(), lines.cend(), fits)
                && metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, measured).height()
                       != metrics.boundingRect(QRect(0, 0, width, 100000), 0, measured).height())
                fault = QStringLiteral("measured in other lines than shown");
            if (!fault.isEmpty())
                faults << QStringLiteral("%1 at %2: %3").arg(text).arg(width).arg(fault);
        }
        QVERIFY(breaks > 1500);
        QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + QStringLiteral(" faults:\n")
                                               + faults.mid(0, 5).join(QLatin1Char('\n'))));
    }

    // A run the rule holds together ("12 个月") takes a line of its own
    // where it fits one; in a label narrower than it, it breaks where the
    // label's width ends, between two characters, as any run wider than the
    // label does: no line is drawn past the label's sides. Drawn so, not
    // wrapped again as a layout that wraps the shown lines would draw them.
    void wrappedLabelBreaksAHeldRunOnlyWiderThanItself_data()
    {
        QTest::addColumn<int>("narrower"); // pixels below the width of "12 个月"
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("as wide as the run") << 0 << QStringList{"期限", "12 个月"};
        QTest::newRow("narrower than the run") << 4 << QStringList{"期限", "12 个", "月"};
    }
    void wrappedLabelBreaksAHeldRunOnlyWiderThanItself()
    {
        QFETCH(int, narrower);
        QFETCH(QStringList, lines);
        QWidget window;
        window.setAutoFillBackground(true);
        window.resize(400, 300);
        QLabel *label = Label::make(&window, QStringLiteral("term"), 14, Qt::black);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setText(QStringLiteral("期限 12 个月"));
        const QFont font = label->font();
        const int width = qCeil(QFontMetricsF(font).horizontalAdvance(QStringLiteral("12 个月"))) - narrower;
        // By hand: "12 个" fits the narrower label.
        QVERIFY(ScreenTest::fitsIn(QStringLiteral("12 个"), font, width));
        QCOMPARE(ScreenTest::fitsIn(QStringLiteral("12 个月"), font, width), narrower == 0);
        label->setGeometry(0, 0, width, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString drawn = Label::shown(label).text;
        QCOMPARE(drawn.split(QLatin1Char('\n')), lines);
        // Drawn as a plain label draws those lines, unwrapped.
        CHECKED(drawsAsPlainLines(window, label, drawn));
    }

    // A label that wraps takes its lines from the rule whether its text holds
    // a figure or not: a run no line may end in (a separator of "-" or "=",
    // a server's code) that is wider than the label, by a character or by
    // far, starts a line and breaks where the width ends, on each of its
    // lines, its last too, where a layout that wraps at words draws it on
    // one line cut at the label's edges. The run's
    // character has one advance, so a line of it holds as many as the width
    // holds of that advance; at 13 pixels an ideograph is 13 wide and a line
    // may end between two.
    void wrappedLabelBreaksALongRunOnEachLine_data()
    {
        QTest::addColumn<QString>("before"); // words on the run's own line
        QTest::addColumn<QChar>("run");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("after"); // the text's next line
        QTest::newRow("a separator of -") << QString() << QChar(QLatin1Char('-')) << 100
                                          << QStringLiteral("请勿将验证码告知他人");
        QTest::newRow("a separator of = after words") << QStringLiteral("明细") << QChar(QLatin1Char('=')) << 150
                                                      << QString();
        QTest::newRow("a code after words") << QStringLiteral("授权码") << QChar(QLatin1Char('x')) << 96
                                            << QStringLiteral("请妥善保管");
        QTest::newRow("a separator after a figure") << QStringLiteral("第1期") << QChar(QLatin1Char('=')) << 120
                                                    << QString();
        QTest::newRow("a code a little wider than the label") << QStringLiteral("授权码") << QChar(QLatin1Char('x'))
                                                              << 20 << QStringLiteral("请妥善保管");
    }
    void wrappedLabelBreaksALongRunOnEachLine()
    {
        QFETCH(QString, before);
        QFETCH(QChar, run);
        QFETCH(int, length);
        QFETCH(QString, after);
        const QString text =
            before + QString(length, run) + (after.isEmpty() ? QString() : QStringLiteral("\n") + after);
        QWidget window;
        QLabel *label = wrappedLabel(window, 13, text, QString(12, run));
        label->resize(label->width(), 290);
        const QFont font = label->font();
        const QFontMetricsF metrics(font);
        const int width = label->width();
        const qreal advance = metrics.horizontalAdvance(run);
        const int perLine = int(width / advance);
        QVERIFY(perLine >= 12 && metrics.horizontalAdvance(QString(perLine, run)) <= width);
        QVERIFY(length > perLine);
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("一")), 13.0);
        QVERIFY(metrics.horizontalAdvance(before) <= width);
        // By the rule, worked by hand: the words, the run in lines of
        // perLine and what is left of it, the next line in as many
        // ideographs as fit.
        QStringList expected;
        if (!before.isEmpty())
            expected << before;
        for (int left = length; left > 0; left -= perLine)
            expected << QString(std::min(left, perLine), run);
        for (qsizetype at = 0; at < after.size(); at += width / 13)
            expected << after.mid(at, width / 13);
        // Where a layout that wraps at words draws the run: one line, past the label.
        QCOMPARE(ScreenTest::naiveLines(before + QString(length, run), font, width).last(), QString(length, run));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QString drawn = Label::shown(label).text;
        QCOMPARE(drawn.split(QLatin1Char('\n')), expected);
        CHECKED(drawsAsPlainLines(window, label, drawn));
        // A screen that sizes a card to the label measures those lines.
        QCOMPARE(Label::wrappedText(text, font, width), drawn);
        const QFontMetrics whole(font);
        QCOMPARE(whole.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, drawn).height(),
                 whole.boundingRect(QRect(0, 0, width, 100000), 0, drawn).height());
    }

    // A line fits with the ink of its last glyph: "/" at 13 pixels reaches a
    // pixel past its advance, so a label as wide as "转让收益/" by advance
    // alone ends its first line before it. A screen that sizes a card by
    // wrapping the label's lines again at its width finds the same lines.
    void wrappedLineFitsWithItsInk()
    {
        QFont font;
        font.setPixelSize(13);
        const QFontMetricsF metrics(font);
        const qreal advance = metrics.horizontalAdvance(QStringLiteral("转让收益/"));
        const int width = qCeil(advance);
        QVERIFY(advance - metrics.rightBearing(QLatin1Char('/')) > width);
        const QString text = QStringLiteral("转让收益/折让12元");
        const QString measured = Label::wrappedText(text, font, width);
        QVERIFY(!measured.startsWith(QStringLiteral("转让收益/")));
        const QFontMetrics whole(font);
        QCOMPARE(whole.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, measured).height(),
                 whole.boundingRect(QRect(0, 0, width, 100000), 0, measured).height());
    }

    // A label that wraps is as tall as the lines it draws, whatever sizes
    // it: a layout (through its height at a width), its own size hint, or a
    // screen that measures its text at its width. Qt's own wrap measures
    // other lines where the line chooser breaks a run Qt keeps on one line
    // (an address, a transaction's number): a label measured so cuts them
    // off. Read from pictures: every row of ink its lines leave shows, none
    // passes its sides, and no blank line is left below them. 13 pixels, 120
    // wide.
    void wrappingLabelIsAsTallAsItsLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("qtMeasuresOtherwise");
        const QString address = addressOf95Letters();
        QCOMPARE(address.size(), 95);
        QTest::newRow("an address of 95 letters") << QStringLiteral("活动详情请访问") + address + QStringLiteral("，谢谢参与")
                                                  << true;
        const QString number = transactionOf93Characters();
        QCOMPARE(number.size(), 93);
        QTest::newRow("a transaction number of 93 characters")
            << QStringLiteral("交易流水号：") + number + QStringLiteral("，请妥善保存") << true;
        QTest::newRow("an ordinary sentence")
            << QStringLiteral("您的账户已完成实名认证，现在可以开始投资，我们将为您提供安全便捷的服务。") << false;
        QTest::newRow("the text's own lines")
            << QStringLiteral("回款通知\n您投资的安鑫计划已回款，本金与利息已计入可用余额") << false;
    }
    void wrappingLabelIsAsTallAsItsLines()
    {
        QFETCH(QString, text);
        QFETCH(bool, qtMeasuresOtherwise);
        constexpr int kWidth = 120;
        for (const char *sizedBy : {"a layout", "its height at the width", "its size hint", "the text measured"}) {
            QWidget window;
            QVBoxLayout *layout = columnIn(window, kWidth);
            QWidget *column = layout->parentWidget();
            QLabel *label = Label::make(column, QStringLiteral("remark"), 13, Qt::black);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setText(text);
            const QString how = QString::fromLatin1(sizedBy);
            if (how == QLatin1String("a layout")) {
                layout->addWidget(label);
                layout->addStretch();
                column->resize(kWidth, 880);
                layout->activate();
                QCOMPARE(label->width(), kWidth);
            } else if (how == QLatin1String("its height at the width")) {
                label->setGeometry(0, 0, kWidth, label->heightForWidth(kWidth));
            } else if (how == QLatin1String("its size hint")) {
                column->setFixedWidth(400);
                label->resize(label->sizeHint());
            } else {
                label->setGeometry(0, 0, kWidth, Label::wrappedSize(text, label->font(), kWidth).height());
            }
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const QString cut = ScreenTest::linesCut(label);
            QVERIFY2(cut.isEmpty(), qPrintable(how + QStringLiteral(": ") + cut));
            const QString past = ScreenTest::linesPastSides(label);
            QVERIFY2(past.isEmpty(), qPrintable(how + QStringLiteral(": ") + past));
            // No blank line below the last.
            const int ink = int(ScreenTest::inkBand(ScreenTest::inkRows(ScreenTest::drawnOnWhite(label))).size());
            QVERIFY2(label->height() - ink < QFontMetrics(label->font()).lineSpacing(),
                     qPrintable(QStringLiteral("%1: %2 px high for %3 rows of ink").arg(how).arg(label->height()).arg(ink)));
            if (how == QLatin1String("a layout")) {
                // Where Qt's own wrap measures the text otherwise.
                QLabel plain(text);
                plain.setFont(label->font());
                plain.setWordWrap(true);
                QCOMPARE(plain.heightForWidth(kWidth) != label->height(), qtMeasuresOtherwise);
            }
        }
    }

    // Whoever makes a label that wraps, a plain QLabel or Label::make(), in
    // a layout at 120 px: the height it asks at its width, and the height
    // the layout gives it, hold every line it draws, and none passes its
    // sides. A label of Label::make() measures the chooser's lines and is
    // given their height; a plain QLabel, measured by Qt's wrap (which a
    // layout reads at the label's least width, wider than 120 px, where a
    // run is unbroken), draws those of them its room holds, the last ending
    // in "…" where the text needs more. Read from pictures. 13 pixels.
    void everyWrappingLabelHoldsItsLines_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QString>("text");
        const QList<QPair<const char *, QString>> texts{
            {"a transaction number of 93 characters",
             QStringLiteral("交易流水号：") + transactionOf93Characters() + QStringLiteral("，请妥善保存")},
            {"an address of 95 letters", QStringLiteral("活动详情请访问") + addressOf95Letters() + QStringLiteral("，谢谢参与")},
            {"a refund number with a remark",
             QStringLiteral("退款单号RF20240601093015123456789012345678，因项目流标，投资金额已原路退回您的可用余额，请注意查收")},
            {"a Chinese sentence", QStringLiteral("您的账户已完成实名认证，现在可以开始投资，我们将为您提供安全便捷的服务。")},
        };
        for (const bool plain : {true, false}) {
            for (const auto &[name, text] : texts)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(plain ? "QLabel" : "Label::make", name)))
                    << plain << text;
        }
    }
    void everyWrappingLabelHoldsItsLines()
    {
        QFETCH(bool, plain);
        QFETCH(QString, text);
        constexpr int kWidth = 120;
        QWidget window;
        QVBoxLayout *layout = columnIn(window, kWidth);
        QWidget *column = layout->parentWidget();
        QLabel *label = plain ? new QLabel(column) : Label::make(column, QStringLiteral("remark"), 13, Qt::black);
        QFont font = label->font();
        font.setPixelSize(13);
        label->setFont(font);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setText(text);
        layout->addWidget(label);
        // What lies below the label: a line of its own, which it must not cover.
        auto *below = new QWidget(column);
        below->setFixedHeight(20);
        below->setAutoFillBackground(true);
        QPalette palette = below->palette();
        palette.setColor(QPalette::Window, Qt::red);
        below->setPalette(palette);
        layout->addWidget(below);
        layout->addStretch();
        column->resize(kWidth, 880);
        layout->activate();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(label->width(), kWidth);
        QCOMPARE(below->y(), label->geometry().bottom() + 1);
        const Label::Shown drawn = Label::shown(label);
        const QString lines = QString(drawn.text).replace(QLatin1Char('\n'), QLatin1Char('|'));
        QVERIFY2(drawn.text.count(QLatin1Char('\n')) >= 2, qPrintable(lines));
        // The text in order, whole or up to "…".
        QString joined = QString(drawn.text).remove(QLatin1Char('\n'));
        if (drawn.cut) {
            QVERIFY2(joined.endsWith(QChar(0x2026)), qPrintable(lines));
            joined.chop(1);
        }
        QVERIFY2(drawn.cut ? text.startsWith(joined) : joined == text, qPrintable(lines));
        const int linesHeight = QFontMetrics(drawn.font)
                                    .boundingRect(QRect(0, 0, 1, 1 << 24), Qt::AlignLeft | Qt::AlignTop, drawn.text)
                                    .height();
        QVERIFY2(linesHeight <= label->height() && linesHeight <= label->heightForWidth(kWidth),
                 qPrintable(QStringLiteral("lines %1 px high; given %2, asks %3: %4")
                                .arg(linesHeight)
                                .arg(label->height())
                                .arg(label->heightForWidth(kWidth))
                                .arg(lines)));
        const QString cut = ScreenTest::linesCut(label);
        QVERIFY2(cut.isEmpty(), qPrintable(cut + QStringLiteral(": ") + lines));
        const QString past = ScreenTest::linesPastSides(label);
        QVERIFY2(past.isEmpty(), qPrintable(past));
        if (!plain) {
            // Given the height it asks, which is that of the whole text's
            // lines: no line missing, none blank below them.
            QCOMPARE(label->height(), label->heightForWidth(kWidth));
            QVERIFY2(!drawn.cut, qPrintable(lines));
            const int ink = int(ScreenTest::inkBand(ScreenTest::inkRows(ScreenTest::drawnOnWhite(label))).size());
            QVERIFY2(label->height() - ink < QFontMetrics(font).lineSpacing(),
                     qPrintable(QStringLiteral("%1 px high for %2 rows of ink").arg(label->height()).arg(ink)));
        }
    }

    // A label the screen made fit its width (26 pixels, down to 14, as a
    // coupon's amount): its font shrinks to the largest size that fits, and
    // stops at 14; past that a text without a figure ends in "…" at 14, and
    // one that is only a figure is drawn whole below it, the label's font
    // staying at its floor.
    void fitToWidthLabelStopsAtItsFloor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("font");  // the label's font: worked out here when 0
        QTest::addColumn<bool>("belowFloor");
        QTest::newRow("fits as given") << "20" << 120 << 26 << false;
        QTest::newRow("shrinks") << "1,888.88" << 90 << 0 << false;
        QTest::newRow("a name at the floor") << "邀请奖励红包邀请奖励红包" << 90 << 14 << false;
        QTest::newRow("an amount below the floor") << "1,888.88" << 40 << 14 << true;
        QTest::newRow("a large amount below the floor") << "12,345,678.90" << 60 << 14 << true;
    }
    void fitToWidthLabelStopsAtItsFloor()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, font);
        QFETCH(bool, belowFloor);
        QWidget window;
        window.resize(400, 100);
        QLabel *label = Label::make(&window, QStringLiteral("money"), 26, Qt::black);
        label->setText(text);
        label->setGeometry(0, 0, width, 40);
        Label::fitWidth(label, 14);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QFont probe = label->font();
        const auto widthAt = [&probe, &text](int size) {
            probe.setPixelSize(size);
            return qCeil(QFontMetricsF(probe).horizontalAdvance(text));
        };
        if (font == 0) {
            font = 26;
            while (widthAt(font) > width)
                --font;
            QVERIFY(font > 14 && font < 26);
        }
        QCOMPARE(label->font().pixelSize(), font);
        const Label::Shown drawn = Label::shown(label);
        if (belowFloor) {
            QCOMPARE(drawn.text, text);
            QVERIFY2(drawn.font.pixelSize() < 14 && widthAt(drawn.font.pixelSize()) <= width
                         && widthAt(drawn.font.pixelSize() + 1) > width,
                     qPrintable(QString::number(drawn.font.pixelSize())));
        } else if (widthAt(font) > width) {
            QCOMPARE(drawn.font.pixelSize(), 14);
            QVERIFY(drawn.text.endsWith(QChar(0x2026)));
        } else {
            QCOMPARE(drawn.text, text);
            QCOMPARE(drawn.font.pixelSize(), font);
        }
    }

    // A rich line that fits is drawn exactly as QLabel draws its own rich
    // text, whatever its alignment, room and colours; labels that show the
    // same text in the same room, and a label shown again after another
    // text, too.
    void richLineThatFitsDrawsAsQLabel_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QSize>("size");
        const QString rate = QStringLiteral("<html><body style=\"white-space:pre\"><span style=\"font-size:30px;\">12</span>.50%</body></html>");
        const QString term = QStringLiteral("<html><body style=\"white-space:pre\">项目期限 <span style=\"color:#000000;\">12</span> 个月</body></html>");
        const QString amount = QStringLiteral("<html><body style=\"white-space:pre\">起购金额 <span style=\"color:#000000;font-size:16px;\">1,000</span>元</body></html>");
        const QString lines = QStringLiteral("第一行<br/>第二行 <b>8.5%</b>");
        const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("rate, left") << rate << left << QSize(105, 92);
        QTest::newRow("rate, top left") << rate << int(Qt::AlignLeft | Qt::AlignTop) << QSize(120, 60);
        QTest::newRow("term, left") << term << left << QSize(140, 24);
        QTest::newRow("term, centred") << term << int(Qt::AlignCenter) << QSize(151, 25);
        QTest::newRow("amount, right") << amount << int(Qt::AlignRight | Qt::AlignVCenter) << QSize(157, 23);
        QTest::newRow("amount, bottom right") << amount << int(Qt::AlignRight | Qt::AlignBottom) << QSize(160, 41);
        QTest::newRow("two lines, centred") << lines << int(Qt::AlignCenter) << QSize(120, 61);
        QTest::newRow("term, a room too low") << term << left << QSize(140, 9);
    }
    void richLineThatFitsDrawsAsQLabel()
    {
        QFETCH(QString, html);
        QFETCH(int, alignment);
        QFETCH(QSize, size);
        QWidget window;
        window.resize(400, 300);
        const auto make = [&](int y, bool own) {
            QLabel *label = own ? Label::make(&window, QStringLiteral("rich"), 13, QColor(0x99, 0x33, 0x11))
                                : new QLabel(&window);
            if (own) {
                Label::useRichText(label, true);
            } else {
                // QLabel as it is: the style's own drawing, its own rich text.
                if (auto *proxy = qobject_cast<QProxyStyle *>(QApplication::style()))
                    label->setStyle(proxy->baseStyle());
                QFont font = label->font();
                font.setPixelSize(13);
                label->setFont(font);
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, QColor(0x99, 0x33, 0x11));
                label->setPalette(palette);
                label->ensurePolished();
                label->setTextFormat(Qt::RichText);
            }
            label->setAlignment(Qt::Alignment(alignment));
            label->setGeometry(QRect(QPoint(10, y), size));
            return label;
        };
        QLabel *own = make(10, true);
        QLabel *twin = make(150, true);
        QLabel *qt = make(80, false);
        own->setText(QStringLiteral("<b>8.50%</b>"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        own->repaint();
        for (QLabel *label : {own, twin, qt})
            label->setText(html);
        QVERIFY(Label::shown(own).cut == false && Label::shown(own).scale == 1);
        const QImage expected = qt->grab().toImage();
        QCOMPARE(own->grab().toImage(), expected);
        QCOMPARE(twin->grab().toImage(), expected);
    }

    // A rich line's link, drawn from the shared document, still answers a tap.
    void richLinkAnswersATap()
    {
        QWidget window;
        window.resize(300, 100);
        QLabel *label = Label::make(&window, QStringLiteral("protocol"), 13, Qt::black);
        Label::useRichText(label, true);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setText(QStringLiteral("<a href=\"protocol\" style=\"color:#ff8000;text-decoration:none\">《债权转让协议》</a>"));
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        label->setGeometry(10, 10, 200, 30);
        QSignalSpy activated(label, &QLabel::linkActivated);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        label->repaint();
        const QPoint onText(label->width() - 20, label->height() / 2);
        QTest::mouseClick(label, Qt::LeftButton, {}, onText);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toString(), QStringLiteral("protocol"));
    }

    // What a label draws is worked out once for its text, font and room, not
    // at each paint (nor its size, for a label that fits its width); a new
    // text (a reused row's), font or width is fitted anew, and its first
    // text, shown again, draws the picture it drew the first time.
    void labelIsFittedOncePerChange_data()
    {
        QTest::addColumn<bool>("rich");
        QTest::addColumn<bool>("fitsWidth");
        QTest::newRow("plain") << false << false;
        QTest::newRow("rich") << true << false;
        QTest::newRow("fits its width") << false << true;
    }
    void labelIsFittedOncePerChange()
    {
        QFETCH(bool, rich);
        QFETCH(bool, fitsWidth);
        QWidget window;
        window.resize(400, 100);
        QLabel *label = Label::make(&window, QStringLiteral("amount"), 16, Qt::black);
        Label::useRichText(label, rich);
        const QString wide = rich ? QStringLiteral("起购 <span style=\"font-size:20px\">12,345,678</span>.90元")
                                  : QStringLiteral("起购 12,345,678.90元");
        label->setText(wide);
        label->setGeometry(0, 0, 100, 30);
        if (fitsWidth)
            Label::fitWidth(label, 10);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Fittings counted through the labels' seam for tests.
        Label::setFittedHook([] { ++s_fittings; });
        const auto unhook = qScopeGuard([] { Label::setFittedHook(nullptr); });
        // Paints alone fit nothing; each change is fitted, then its paints are free.
        qint64 fitted = s_fittings;
        const auto paintsAreFree = [label, &fitted](const char *after) {
            label->repaint();
            const qint64 changed = s_fittings;
            for (int i = 0; i < 20; ++i)
                label->repaint();
            const bool free = s_fittings == changed;
            const bool refitted = changed > fitted;
            fitted = changed;
            if (!free || !refitted)
                qWarning("after %s: %s", after, !free ? "paints fitted again" : "not fitted anew");
            return free && refitted;
        };
        label->repaint();
        fitted = s_fittings;
        for (int i = 0; i < 20; ++i)
            label->repaint();
        QCOMPARE(s_fittings, fitted);
        const QImage first = label->grab().toImage();
        QVERIFY(Label::shown(label).text.contains(QStringLiteral("12,345,678.90")));
        // Another text: drawn as a label of it alone.
        label->setText(QStringLiteral("8.50%"));
        QVERIFY(paintsAreFree("a new text"));
        QCOMPARE(Label::shown(label).text, QStringLiteral("8.50%"));
        QLabel *twin = plainTwin(label);
        QCOMPARE(label->grab().toImage(), twin->grab().toImage());
        delete twin; // a rich twin is fitted too
        fitted = s_fittings;
        // The first text again, a new width, a new font.
        label->setText(wide);
        QVERIFY(paintsAreFree("the first text again"));
        QCOMPARE(label->grab().toImage(), first);
        label->resize(80, 30);
        QVERIFY(paintsAreFree("a new width"));
        QFont smaller = label->font();
        smaller.setPixelSize(15);
        label->setFont(smaller);
        QVERIFY(paintsAreFree("a new font"));
        QVERIFY(Label::shown(label).text.contains(QStringLiteral("12,345,678.90")));
    }

    // A screen's rich line (a row's amount in a larger type) follows the same
    // rule, its whole document scaled down at most by a quarter, or cut in
    // the smallest type after the figure; where "…" would take its one
    // figure, it is scaled below that as far as the figure needs.
    void richLabelShowsAFigureWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("room"); // of the document's width
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("belowFloor");
        const QString line = QStringLiteral("起购金额 <span style=\"font-size:20px\">123,456</span>.78元");
        QTest::newRow("scaled") << line << 0.85 << "起购金额 123,456.78元" << false << false;
        QTest::newRow("scaled to the floor") << line << 0.78 << "起购金额 123,456.78元" << false << false;
        QTest::newRow("the figure kept below the floor") << line << 0.5 << "起购金额 123,456.78…" << true << true;
        QTest::newRow("only a figure and its unit")
            << "<span style=\"font-size:20px\">1,888</span>.88元" << 0.5 << "1,888.88元" << false << true;
        QTest::newRow("a date")
            << "到期日 <b>2024-06-01</b> 到账" << 0.7 << "到期日 2024-06-01…" << true << false;
    }
    void richLabelShowsAFigureWhole()
    {
        QFETCH(QString, text);
        QFETCH(double, room);
        QFETCH(QString, shown);
        QFETCH(bool, cut);
        QFETCH(bool, belowFloor);
        QWidget window;
        window.setAutoFillBackground(true);
        window.resize(400, 100);
        QLabel *label = Label::make(&window, QStringLiteral("amount"), 16, Qt::black);
        Label::useRichText(label);
        label->setText(text);
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(label->font());
        document.setHtml(label->text());
        const int width = int(document.size().width() * room);
        label->setGeometry(0, 0, width, 30);
        window.show();
        const Label::Shown drawn = Label::shown(label);
        QCOMPARE(drawn.text, shown);
        QCOMPARE(drawn.cut, cut);
        const QString fault = ScreenTest::figureFault(document.toPlainText(), drawn.text);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY2(belowFloor ? drawn.scale < 0.75 : drawn.scale >= 0.75 && drawn.scale < 1,
                 qPrintable(QString::number(drawn.scale)));
        QVERIFY(qCeil(drawn.size.width()) <= width);
        // Drawn smaller than the same text in room enough, within the label:
        // its ink is lower and ends inside, where the fitted size ends.
        QLabel *roomy = Label::make(&window, QStringLiteral("roomy"), 16, Qt::black);
        Label::useRichText(roomy);
        roomy->setText(label->text());
        roomy->setGeometry(0, 40, 400, 30);
        roomy->show();
        const auto inkOf = [](const QImage &picture) {
            QRect ink;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    if (qGray(picture.pixel(x, y)) < 128)
                        ink |= QRect(x, y, 1, 1);
                }
            }
            return ink;
        };
        const QRect fitted = inkOf(window.grab(QRect(0, 0, 400, 30)).toImage());
        const QRect whole = inkOf(roomy->grab().toImage());
        QVERIFY2(fitted.height() < whole.height() && fitted.right() < width - 1
                     && fitted.right() >= qFloor(drawn.size.width()) - 6,
                 qPrintable(QStringLiteral("ink %1x%2 to %3, whole %4x%5, room %6")
                                .arg(fitted.width()).arg(fitted.height()).arg(fitted.right())
                                .arg(whole.width()).arg(whole.height()).arg(width)));
    }

    // A wrapped text in at most a few lines (the HUD's, an alert's, a
    // message row's): the text's own line breaks end lines, a last one
    // starting an empty line; a run without spaces breaks where the line is
    // full; past the lines the last one ends in "…". At 13 pixels an
    // ideograph and "…" are 13 wide: 18 ideographs fill 234 pixels.
    void fittedLinesFollowTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("cut");
        const QString eighteen = QStringLiteral("一").repeated(18);
        QTest::newRow("two lines") << "第一行\n第二行" << 10 << QStringList{"第一行", "第二行"} << false;
        QTest::newRow("two lines in one") << "第一行\n第二行" << 1 << QStringList{"第一行…"} << true;
        QTest::newRow("a last break") << "第一行\n" << 2 << QStringList{"第一行", ""} << false;
        QTest::newRow("a last break past the lines") << "第一行\n" << 1 << QStringList{"第一行…"} << true;
        QTest::newRow("breaks only") << "\n\n" << 3 << QStringList{"", "", ""} << false;
        QTest::newRow("breaks only, past the lines") << "\n\n" << 2 << QStringList{"", "…"} << true;
        QTest::newRow("a full line") << eighteen << 1 << QStringList{eighteen} << false;
        QTest::newRow("no spaces, 1,000 characters")
            << QStringLiteral("一").repeated(1000) << 3
            << QStringList{eighteen, eighteen, QStringLiteral("一").repeated(17) + QChar(0x2026)} << true;
        QTest::newRow("no spaces, a line break inside")
            << QStringLiteral("一").repeated(20) + QStringLiteral("\n二") << 10
            << QStringList{eighteen, QStringLiteral("一一"), QStringLiteral("二")} << false;
    }
    void fittedLinesFollowTheText()
    {
        QFETCH(QString, text);
        QFETCH(int, maxLines);
        QFETCH(QStringList, lines);
        QFETCH(bool, cut);
        QFont font;
        font.setPixelSize(13);
        bool wasCut = !cut;
        QCOMPARE(Label::fittedLines(text, font, 234, maxLines, &wasCut), lines);
        QCOMPARE(wasCut, cut);
        QCOMPARE(Label::fittedText(text, font, 234, maxLines), cut ? lines.join(QLatin1Char('\n')) : text);
    }

    // A card's lines are the first lines a label that wraps the whole text
    // shows, for texts of every shape, though they are chosen from a start
    // of the text: a number after a run no line holds is broken where the
    // whole text breaks it, not after its "1," or "0.".
    void fittedLinesAreThoseOfTheWholeText_data()
    {
        QTest::addColumn<QString>("kinds");
        QTest::addColumn<int>("texts");
        QTest::newRow("numbers after long runs") << "rnnrcl" << 600;
        QTest::newRow("links") << "ulnpcs" << 300;
        QTest::newRow("Chinese, Latin and digits") << "cclnnp" << 600;
        QTest::newRow("spaces and line breaks") << "cslbnsbs" << 300;
        QTest::newRow("emoji") << "eecnlr" << 300;
        QTest::newRow("tabs, marks and spaces that do not break") << "oonclsr" << 300;
        QTest::newRow("everything") << "cpnuelsbor" << 900;
    }
    void fittedLinesAreThoseOfTheWholeText()
    {
        QFETCH(QString, kinds);
        QFETCH(int, texts);
        QRandomGenerator random(20261216 + kinds.size() * 7 + texts);
        QStringList differences;
        for (int i = 0; i < texts; ++i) {
            const QString text = generatedText(random, kinds, 5 + random.bounded(60));
            QFont font;
            font.setPixelSize(13 + random.bounded(5));
            const int width = 60 + random.bounded(300);
            const int maxLines = 1 + random.bounded(12);
            const QString difference = differsFromWholeText(text, font, width, maxLines);
            if (!difference.isEmpty())
                differences.append(difference);
        }
        QVERIFY2(differences.isEmpty(), qPrintable(QString::number(differences.size()) + QStringLiteral(" differ:\n")
                                                   + differences.mid(0, 5).join(QLatin1Char('\n'))));
    }

    // Long runs of one script, kerning pairs and emoji sequences: the lines
    // chosen from a start of the text are still those of the whole text.
    void fittedLinesFollowTheWholeTextThroughLongRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("kerning pairs") << QStringLiteral("AV").repeated(6000);
        QTest::newRow("kerning pairs in words") << QStringLiteral("AVAVAVAVAVAVAVAVAVAVAVAVAV ").repeated(500);
        QTest::newRow("emoji sequences") << QStringLiteral("👨‍👩‍👧‍👦").repeated(1000);
        QTest::newRow("Chinese, then numbers")
            << QStringLiteral("一").repeated(5000) + QStringLiteral("1,234.56").repeated(1000);
        QTest::newRow("two scripts")
            << QStringLiteral("AV").repeated(3000) + QStringLiteral("汉") + QStringLiteral("AV").repeated(3000);
        QTest::newRow("lines") << QStringLiteral("AVAVAVAVAVAVAVAVAVAVAVAVAVAVAV\n").repeated(400);
    }
    void fittedLinesFollowTheWholeTextThroughLongRuns()
    {
        QFETCH(QString, text);
        QFont font;
        font.setPixelSize(13);
        for (const int width : {234, 290, 345}) {
            const QString difference = differsFromWholeText(text, font, width, 200);
            QVERIFY2(difference.isEmpty(), qPrintable(difference.left(2000)));
        }
    }

    // A line that starts with a number and is too short for it and what
    // follows without a space: the number stays whole at the line's start
    // (the line before ends in a ligature, a tab or an emoji).
    void fittedLinesKeepANumberWhole_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("number");
        const QString seventeen = QStringLiteral("一").repeated(17);
        QTest::newRow("after a ligature") << "fi" + seventeen << "1,234.56";
        QTest::newRow("a rate after a ligature") << "fi" + seventeen << "0.5%";
        QTest::newRow("after a tab") << seventeen + "\t" << "1,234.56";
        QTest::newRow("after an emoji") << "👍🏽" + seventeen.chopped(1) << "1,234.56";
    }
    void fittedLinesKeepANumberWhole()
    {
        QFETCH(QString, before);
        QFETCH(QString, number);
        QFont font;
        font.setPixelSize(13);
        const QString text = before + number + QStringLiteral("x").repeated(40);
        for (const int maxLines : {3, 10}) {
            const QStringList lines = Label::fittedLines(text, font, 234, maxLines);
            QVERIFY2(lines.size() >= 2 && lines.at(1).startsWith(number), qPrintable(lines.join(QLatin1Char('|'))));
            const QString difference = differsFromWholeText(text, font, 234, maxLines);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
    }

    // The last line of a card cut short keeps only whole figures before "…".
    void fittedLinesEndBeforeAFigure_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        const QString ten = QStringLiteral("一").repeated(10);
        QTest::newRow("an amount") << ten + " 1,234,567.89" << ten + "…";
        QTest::newRow("a rate") << ten + "一一一一12.5%" << ten + "一一一一…";
    }
    void fittedLinesEndBeforeAFigure()
    {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        QFont font;
        font.setPixelSize(13);
        // The line and a little more: the next ideograph goes on a line of its own.
        const int width = qCeil(QFontMetricsF(font).horizontalAdvance(line)) + 4;
        bool cut = false;
        QCOMPARE(Label::fittedLines(line + QStringLiteral("后面还有"), font, width, 1, &cut), QStringList{shown});
        QVERIFY(cut);
    }

    // A message of 1 MB unfolds in 200 lines at the cost of those lines:
    // what is read and measured does not grow with what follows them, and stays
    // within a few times the lines' own characters and a few of their
    // neighbours each, whatever the text's shape.
    void fittedLinesCostWhatTheirLinesCost_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::newRow("no spaces") << "x";
        QTest::newRow("markup") << "<br>";
        QTest::newRow("Chinese") << "一";
        QTest::newRow("words") << "ab ";
        QTest::newRow("line breaks") << "\n";
        QTest::newRow("emoji") << "😀";
        QTest::newRow("numbers") << "1,234.56";
        QTest::newRow("a family") << "👨‍👩‍👧‍👦";
    }
    void fittedLinesCostWhatTheirLinesCost()
    {
        QFETCH(QString, unit);
        const QString text = unit.repeated(1024 * 1024 / unit.size());
        QFont font;
        font.setPixelSize(13);
        const int maxLines = 200;
        const auto cost = [&](const QString &shown, QStringList *lines) {
            TextFitting::LineFitter fitter;
            *lines = fitter.lines(shown, font, 290, maxLines);
            return fitter.charactersRead();
        };
        QStringList lines;
        const qint64 whole = cost(text, &lines);
        QCOMPARE(lines.size(), maxLines);
        qint64 shown = 0;
        for (const QString &line : lines)
            shown += line.size() + 1;
        QVERIFY2(whole <= 8 * shown + 256 * maxLines,
                 qPrintable(QStringLiteral("%1 read for %2 shown").arg(whole).arg(shown)));
        QStringList fewer;
        QCOMPARE(cost(text.left(64 * 1024), &fewer), whole);
        QCOMPARE(fewer, lines);
    }

    // A label draws a text that fits its width, a text with line breaks, a
    // rich text that fits, and a wrapped text whose lines by the break rule
    // are those QLabel's own wrapping makes, as QLabel draws them; a label
    // that shrinks to fit shrinks first and is not cut.
    void labelDrawsWhatItHoldsWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");  // 0: the text's own width
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("fitDownTo"); // 0: the font stays
        const QString name = QStringLiteral("小微企业经营周转贷款项目QV2406024");
        QTest::newRow("fits to the point") << "MMMMMMM" << 0 << 26 << false << int(Qt::PlainText) << 0;
        QTest::newRow("wraps") << name << 120 << 80 << true << int(Qt::PlainText) << 0;
        QTest::newRow("line breaks") << "一二三四五六七八九十\n一二三" << 60 << 60 << false << int(Qt::PlainText) << 0;
        QTest::newRow("rich text") << "<b>" + name + "</b>" << 380 << 26 << false << int(Qt::RichText) << 0;
        QTest::newRow("shrinks to fit") << name << 250 << 26 << false << int(Qt::PlainText) << 12;
    }
    void labelDrawsWhatItHoldsWhole()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, wrap);
        QFETCH(int, format);
        QFETCH(int, fitDownTo);
        QWidget window;
        window.resize(400, 200);
        QLabel *label = Label::make(&window, QStringLiteral("label"), 16, Qt::black);
        Label::useRichText(label, format == Qt::RichText);
        label->setWordWrap(wrap);
        label->setText(text);
        if (width == 0)
            width = qCeil(QFontMetricsF(label->font()).horizontalAdvance(text));
        label->setGeometry(0, 0, width, height);
        if (fitDownTo > 0) {
            Label::fitWidth(label, fitDownTo);
            QVERIFY(label->font().pixelSize() < 16);
            QVERIFY(label->font().pixelSize() >= fitDownTo);
        }
        window.show();
        QLabel *twin = plainTwin(label);
        QCOMPARE(label->grab().toImage(), twin->grab().toImage());
    }

    // A label shows its text as text, however a screen made it and whatever
    // the text holds: measured before it is first shown (a layout sizing it)
    // and drawn, as a label told to show plain text, its text() whole.
    void labelShowsMarkupAsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wrap");
        for (const auto &[name, text] : ScreenTest::markupShapes(500)) {
            QTest::newRow(qPrintable(name + QStringLiteral(", one line"))) << text << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", wrapped"))) << text << true;
        }
    }
    void labelShowsMarkupAsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, wrap);
        const QList<std::pair<const char *, std::function<QLabel *(QWidget *)>>> makers = {
            {"new QLabel", [](QWidget *parent) { return new QLabel(parent); }},
            {"new QLabel with its text", [&](QWidget *parent) { return new QLabel(text, parent); }},
            {"Label::make", [](QWidget *parent) { return Label::make(parent, QStringLiteral("made"), 15, Qt::black); }},
            {"with a style sheet",
             [](QWidget *parent) {
                 auto *label = new QLabel(parent);
                 label->setStyleSheet(QStringLiteral("color: #333333;"));
                 return label;
             }},
            {"a format set without asking",
             [](QWidget *parent) {
                 auto *label = new QLabel(parent);
                 label->setTextFormat(Qt::RichText);
                 return label;
             }},
        };
        for (const auto &[how, make] : makers) {
            QWidget window;
            auto *layout = new QVBoxLayout(&window);
            QLabel *label = make(&window);
            label->setWordWrap(wrap);
            label->setText(text);
            layout->addWidget(label);
            window.resize(320, 400);
            layout->activate(); // sized before it is shown
            QString differences = ScreenTest::differsFromPlainText(label);
            QVERIFY2(differences.isEmpty(), qPrintable(QString::fromLatin1(how) + QStringLiteral(", measured: ") + differences));
            window.show();
            QCOMPARE(label->text(), text);
            differences = ScreenTest::differsFromPlainText(label);
            QVERIFY2(differences.isEmpty(), qPrintable(QString::fromLatin1(how) + QStringLiteral(", shown: ") + differences));
            // A style sheet set later polishes the label again: still text.
            label->setStyleSheet(QStringLiteral("color: #666666;"));
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }

    // Rich text where a screen asks for it, and only there: the screen's own
    // markup styles the label, a server's text escaped into it reads as
    // itself and takes one line; taking the choice back shows markup as text.
    void labelShowsRichTextOnlyWhereItsScreenAsks_data()
    {
        QTest::addColumn<QString>("server");
        for (const auto &[name, text] : ScreenTest::markupShapes(500))
            QTest::newRow(qPrintable(name)) << text;
    }
    void labelShowsRichTextOnlyWhereItsScreenAsks()
    {
        QFETCH(QString, server);
        QWidget window;
        window.resize(320, 200);
        QLabel *label = Label::make(&window, QStringLiteral("label"), 15, Qt::black);
        Label::useRichText(label);
        const QString html = QStringLiteral("<b>余额</b>：") + server.toHtmlEscaped();
        label->setText(html);
        label->setGeometry(0, 0, 320, 30);
        window.show();
        label->setStyleSheet(QStringLiteral("color: #333333;")); // polished again
        QCOMPARE(label->textFormat(), Qt::RichText);
        QVERIFY(!ScreenTest::differsFromPlainText(label).isEmpty()); // the screen's bold shows

        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setHtml(label->text());
        QCOMPARE(document.toPlainText(), QStringLiteral("余额：") + server);
        QVERIFY2(label->sizeHint().height() < 2 * QFontMetrics(label->font()).lineSpacing(),
                 qPrintable(QString::number(label->sizeHint().height())));

        Label::useRichText(label, false); // a reused label that shows plain text again
        label->setText(server);
        label->setStyleSheet(QString());
        QCOMPARE(label->textFormat(), Qt::PlainText);
        const QString differences = ScreenTest::differsFromPlainText(label);
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
    }

    // --- TextField ---------------------------------------------------------

    void textFieldAsksWithUtf16Ranges_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<int>("selStart"); // cursor when selLen is 0
        QTest::addColumn<int>("selLen");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::newRow("type at the end") << "138" << 3 << 0 << "type:0" << 3 << 0 << "0" << "1380";
        QTest::newRow("type in the middle") << "138" << 1 << 0 << "type:5" << 1 << 0 << "5" << "1538";
        QTest::newRow("type over a selection") << "abcd" << 1 << 2 << "type:x" << 1 << 2 << "x" << "axd";
        QTest::newRow("backspace") << "abc" << 3 << 0 << "backspace" << 2 << 1 << "" << "ab";
        QTest::newRow("backspace at the start") << "abc" << 0 << 0 << "backspace" << -1 << -1 << "" << "abc";
        QTest::newRow("delete forward") << "abc" << 0 << 0 << "delete" << 0 << 1 << "" << "bc";
        QTest::newRow("backspace a selection") << "abcd" << 0 << 3 << "backspace" << 0 << 3 << "" << "d";
        QTest::newRow("paste at the cursor") << "ab" << 1 << 0 << "paste:中文" << 1 << 0 << "中文" << "a中文b";
        QTest::newRow("paste over a selection") << "abcd" << 1 << 2 << "paste:12" << 1 << 2 << "12" << "a12d";
        QTest::newRow("paste turns line breaks into spaces") << "" << 0 << 0 << "paste:a\nb" << 0 << 0 << "a b" << "a b";
        QTest::newRow("cut") << "abcd" << 2 << 2 << "cut" << 2 << 2 << "" << "ab";
        QTest::newRow("emoji") << "a" << 1 << 0 << "emoji" << 1 << 0 << kEmoji << "a" + kEmoji;
        QTest::newRow("backspace an emoji") << "a" + kEmoji << 3 << 0 << "backspace" << 1 << 2 << "" << "a";
        QTest::newRow("delete an emoji") << kEmoji + "b" << 0 << 0 << "delete" << 0 << 2 << "" << "b";
    }

    void textFieldAsksWithUtf16Ranges()
    {
        QFETCH(QString, initial);
        QFETCH(int, selStart);
        QFETCH(int, selLen);
        QFETCH(QString, action);
        QFETCH(int, location);
        QFETCH(int, length);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        TextField field;
        RecordingDelegate delegate;
        field.setDelegate(&delegate);
        field.setText(initial); // programmatic: not asked
        if (selLen > 0)
            field.setSelection(selStart, selLen);
        else
            field.setCursorPosition(selStart);
        QSignalSpy changed(&field, &TextField::editingChanged);
        performEdit(&field, action);
        if (location < 0) {
            QVERIFY(delegate.changes.isEmpty());
        } else {
            QCOMPARE(delegate.changes.size(), 1);
            QCOMPARE(delegate.changes.first().location, location);
            QCOMPARE(delegate.changes.first().length, length);
            QCOMPARE(delegate.changes.first().replacement, replacement);
            QCOMPARE(delegate.changes.first().textWhenAsked, initial); // asked before the change
        }
        QCOMPARE(field.text(), result);
        QCOMPARE(changed.count(), result == initial ? 0 : 1);
    }

    void resignAllInEndsEditingUnderTheRootOnly()
    {
        QWidget root, elsewhere;
        auto *first = new TextField(&root);
        auto *second = new TextField(new QWidget(&root)); // deeper down
        auto *outside = new TextField(&elsewhere);
        root.show();
        elsewhere.show();
        QVERIFY(second->becomeFirstResponder());
        QVERIFY(outside->becomeFirstResponder());
        QVERIFY(second->isEditing());
        TextField::resignAllIn(&root);
        QVERIFY(!first->isEditing());
        QVERIFY(!second->isEditing());
        QVERIFY(outside->isEditing());
    }

    // A touch beside the fields ends editing; a touch a control takes does not.
    void touchOutsideFieldsEndsEditing()
    {
        QWidget form;
        form.resize(320, 200);
        auto *field = new TextField(&form);
        field->setGeometry(10, 10, 200, 30);
        auto *label = new QLabel(QStringLiteral("说明"), &form);
        label->setGeometry(10, 60, 200, 30);
        auto *button = new Button(QStringLiteral("确定"), &form);
        button->setGeometry(10, 100, 200, 30);
        TouchOutsideFields::install(&form);
        form.show();
        QVERIFY(field->becomeFirstResponder());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(field->isEditing());
        QTest::mouseClick(label, Qt::LeftButton); // a label leaves the touch to the form
        QVERIFY(!field->isEditing());
        QVERIFY(field->becomeFirstResponder());
        QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(300, 180));
        QVERIFY(!field->isEditing());

        // A screen that does more on such a touch says so.
        int touches = 0;
        QWidget other;
        TouchOutsideFields::install(&other, [&touches] { ++touches; });
        other.show();
        QTest::mouseClick(&other, Qt::LeftButton);
        QCOMPARE(touches, 1);
    }

    void textFieldRefusedEditsLeaveTheTextAlone()
    {
        TextField field;
        RecordingDelegate delegate;
        field.setDelegate(&delegate);
        field.setText(QStringLiteral("1380013"));
        delegate.allowChanges = false;
        QSignalSpy changed(&field, &TextField::editingChanged);
        QSignalSpy textChanged(&field, &QLineEdit::textChanged);
        for (const QString &action : {QStringLiteral("type:8"), QStringLiteral("backspace"), QStringLiteral("paste:99"),
                                      QStringLiteral("emoji")})
            performEdit(&field, action);
        field.selectAll();
        performEdit(&field, QStringLiteral("cut"));
        QCOMPARE(delegate.changes.size(), 5);
        QCOMPARE(field.text(), QStringLiteral("1380013"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(textChanged.count(), 0);

        // A length limit in the delegate's style: the change as a whole is refused.
        class MaxLength : public TextFieldDelegate
        {
        public:
            bool shouldChangeCharactersInRange(TextField *f, int location, int length, const QString &replacement) override
            {
                QString proposed = f->text();
                proposed.replace(location, length, replacement);
                return proposed.size() <= 16;
            }
        } limit;
        field.setDelegate(&limit);
        field.setText(QString(15, QLatin1Char('a')));
        field.setCursorPosition(15);
        QTest::keyClicks(&field, QStringLiteral("bc"));
        QCOMPARE(field.text(), QString(15, QLatin1Char('a')) + "b");
        performEdit(&field, QStringLiteral("paste:xyz"));
        QCOMPARE(field.text().size(), 16);
    }

    // A whole-number field: the refused point ends the number, and what
    // follows it (the fraction) is not taken into the whole part.
    void textFieldRefusedPointEndsTheNumber_data()
    {
        QTest::addColumn<bool>("wholeOnly");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("expected");
        QTest::newRow("typed fraction") << true << QStringList{"type:100.50"} << "100";
        QTest::newRow("typed fraction, then more digits") << true << QStringList{"type:100.5", "type:07"} << "100";
        QTest::newRow("a point first") << true << QStringList{"type:.5"} << "";
        QTest::newRow("full-width point") << true << QStringList{"type:100", "key:\uFF0E", "type:50"} << "100";
        QTest::newRow("input method's full stop") << true << QStringList{"type:100", "ime:\u3002", "ime:50"} << "100";
        QTest::newRow("keypad decimal comma") << true << QStringList{"type:100", "keypad:,", "type:50"} << "100";
        QTest::newRow("pasted after the point") << true << QStringList{"type:100.", "paste:50"} << "100";
        QTest::newRow("pasted amount with a fraction") << true << QStringList{"paste:100.50"} << "";
        QTest::newRow("pasted into a typed whole part") << true << QStringList{"type:100", "paste:50"} << "10050";
        QTest::newRow("a deletion starts over") << true << QStringList{"type:100.5", "backspace", "type:7"} << "107";
        QTest::newRow("a refused letter is no point") << true << QStringList{"type:12a3"} << "123";
        QTest::newRow("a field that takes the point") << false << QStringList{"type:100.50"} << "100.50";
    }
    void textFieldRefusedPointEndsTheNumber()
    {
        QFETCH(bool, wholeOnly);
        QFETCH(QStringList, actions);
        class WholeNumbers : public TextFieldDelegate
        {
        public:
            bool shouldChangeCharactersInRange(TextField *f, int location, int length, const QString &replacement) override
            {
                QString proposed = f->text();
                proposed.replace(location, length, replacement);
                return std::all_of(proposed.begin(), proposed.end(), [](QChar c) { return c >= '0' && c <= '9'; });
            }
        } whole;
        TextField field;
        if (wholeOnly)
            field.setDelegate(&whole);
        for (const QString &action : std::as_const(actions))
            performEdit(&field, action);
        QTEST(field.text(), "expected");
    }

    // A field takes only what its keyboard can type, whether typed, pasted or
    // committed by an input method; a paste holding anything else is refused
    // whole, and the delegate is asked about what passes only.
    void textFieldTakesWhatItsKeyboardTypes_data()
    {
        using K = TextField::KeyboardType;
        QTest::addColumn<K>("keyboard");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("asked"); // the replacements the delegate saw
        QTest::newRow("number pad, letters among digits") << K::NumberPad << QStringList{"type:12a3"} << "123"
                                                          << QStringList{"1", "2", "3"};
        QTest::newRow("number pad, full-width digit") << K::NumberPad << QStringList{"key:\uFF11", "type:1"} << "1"
                                                      << QStringList{"1"};
        QTest::newRow("number pad, pasted digits") << K::NumberPad << QStringList{"paste:13800138000"} << "13800138000"
                                                   << QStringList{"13800138000"};
        QTest::newRow("number pad, pasted with blanks") << K::NumberPad << QStringList{"paste:138 0013 8000"} << ""
                                                        << QStringList{};
        QTest::newRow("number pad, input method") << K::NumberPad << QStringList{"ime:中", "ime:7"} << "7"
                                                  << QStringList{"7"};
        QTest::newRow("number pad, point") << K::NumberPad << QStringList{"type:100.50"} << "100"
                                           << QStringList{"1", "0", "0"};
        QTest::newRow("decimal pad, letters") << K::DecimalPad << QStringList{"type:abc"} << "" << QStringList{};
        QTest::newRow("decimal pad, exponent") << K::DecimalPad << QStringList{"type:1e3"} << "13"
                                               << QStringList{"1", "3"};
        QTest::newRow("decimal pad, sign") << K::DecimalPad << QStringList{"type:-5"} << "5" << QStringList{"5"};
        QTest::newRow("decimal pad, grouped paste") << K::DecimalPad << QStringList{"paste:1,000.50"} << ""
                                                    << QStringList{};
        QTest::newRow("decimal pad, plain paste") << K::DecimalPad << QStringList{"paste:1000.50"} << "1000.50"
                                                  << QStringList{"1000.50"};
        QTest::newRow("decimal pad, full-width point key") << K::DecimalPad
                                                           << QStringList{"type:12", "key:\uFF0E", "type:5"} << "12.5"
                                                           << QStringList{"1", "2", ".", "5"};
        QTest::newRow("decimal pad, input method's full stop") << K::DecimalPad
                                                               << QStringList{"type:12", "ime:\u3002", "ime:5"}
                                                               << "12.5" << QStringList{"1", "2", ".", "5"};
        QTest::newRow("decimal pad, keypad decimal comma") << K::DecimalPad
                                                           << QStringList{"type:12", "keypad:,", "type:5"} << "12.5"
                                                           << QStringList{"1", "2", ".", "5"};
        QTest::newRow("decimal pad, comma key") << K::DecimalPad << QStringList{"type:1,000"} << "1000"
                                                << QStringList{"1", "0", "0", "0"};
        QTest::newRow("decimal pad, pasted full stop") << K::DecimalPad << QStringList{"paste:12\u30025"} << ""
                                                       << QStringList{};
        QTest::newRow("any keyboard") << K::Default << QStringList{"type:a1", "paste:1,0"} << "a11,0"
                                      << QStringList{"a", "1", "1,0"};
    }
    void textFieldTakesWhatItsKeyboardTypes()
    {
        QFETCH(TextField::KeyboardType, keyboard);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, asked);
        TextField field;
        field.setKeyboardType(keyboard);
        RecordingDelegate delegate;
        field.setDelegate(&delegate);
        for (const QString &action : std::as_const(actions))
            performEdit(&field, action);
        QTEST(field.text(), "expected");
        QStringList seen;
        for (const Change &change : std::as_const(delegate.changes))
            seen << change.replacement;
        QCOMPARE(seen, asked);
    }

    void textFieldUndoGoesThroughTheDelegate()
    {
        TextField field;
        RecordingDelegate delegate;
        field.setDelegate(&delegate);
        QTest::keyClicks(&field, QStringLiteral("ab"));
        delegate.changes.clear();
        delegate.allowChanges = false;
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(delegate.changes.size(), 1);
        QCOMPARE(field.text(), QStringLiteral("ab"));
        delegate.allowChanges = true;
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(field.text().size() < 2);
    }

    void textFieldInputMethodCommitsAreAsked()
    {
        TextField field;
        RecordingDelegate delegate;
        field.setDelegate(&delegate);
        field.setText(QStringLiteral("ab"));
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("中"));
        QApplication::sendEvent(&field, &commit);
        QCOMPARE(delegate.changes.size(), 1);
        QCOMPARE(delegate.changes.first().location, 2);
        QCOMPARE(delegate.changes.first().replacement, QStringLiteral("中"));
        QCOMPARE(field.text(), QStringLiteral("ab中"));
        delegate.allowChanges = false;
        QInputMethodEvent refused;
        refused.setCommitString(QStringLiteral("文"));
        QApplication::sendEvent(&field, &refused);
        QCOMPARE(field.text(), QStringLiteral("ab中"));
    }

    void textFieldReturnAndClear()
    {
        TextField field;
        field.resize(200, 40);
        RecordingDelegate delegate;
        field.setDelegate(&delegate);
        field.setClearButtonMode(TextField::ClearButtonMode::Always);
        QVERIFY(field.clearButton()->isHidden()); // nothing to clear
        field.setText(QStringLiteral("abc"));
        QVERIFY(!field.clearButton()->isHidden());
        QSignalSpy changed(&field, &TextField::editingChanged);

        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(delegate.calls, QStringList{"shouldReturn"});

        delegate.allowClear = false;
        QTest::mouseClick(field.clearButton(), Qt::LeftButton);
        QCOMPARE(field.text(), QStringLiteral("abc"));
        delegate.allowClear = true;
        QTest::mouseClick(field.clearButton(), Qt::LeftButton);
        QCOMPARE(field.text(), QString());
        QCOMPARE(delegate.calls.count("shouldClear"), 2);
        QCOMPARE(changed.count(), 1);
        QVERIFY(delegate.changes.isEmpty()); // clearing is not a range change
        QVERIFY(field.clearButton()->isHidden());

        field.setClearButtonMode(TextField::ClearButtonMode::WhileEditing);
        field.setText(QStringLiteral("x"));
        QVERIFY(field.clearButton()->isHidden()); // not editing
    }

    void textFieldBeginAndEndEditing()
    {
        QWidget window;
        auto *field = new TextField(&window);
        auto *other = new TextField(&window);
        other->move(0, 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus(); // the window may have handed the first field the focus
        QVERIFY(!field->isEditing());
        RecordingDelegate delegate;
        field->setDelegate(&delegate);

        delegate.allowBegin = false;
        QVERIFY(!field->becomeFirstResponder());
        QVERIFY(!field->hasFocus());
        QCOMPARE(delegate.calls, QStringList{"shouldBegin"});

        delegate.calls.clear();
        delegate.allowBegin = true;
        QVERIFY(field->becomeFirstResponder());
        QVERIFY(field->isEditing());
        QCOMPARE(delegate.calls, (QStringList{"shouldBegin", "didBegin"}));

        delegate.calls.clear();
        delegate.allowEnd = false;
        QVERIFY(!field->resignFirstResponder());
        QVERIFY(field->isEditing());
        delegate.allowEnd = true;
        other->setFocus();
        QVERIFY(!field->isEditing());
        QCOMPARE(delegate.calls, (QStringList{"shouldEnd", "shouldEnd", "didEnd"}));
    }

    void textFieldOutlivesItsDelegate()
    {
        TextField field;
        {
            RecordingDelegate delegate;
            field.setDelegate(&delegate);
        }
        QVERIFY(!field.delegate());
        QTest::keyClicks(&field, QStringLiteral("ok"));
        QCOMPARE(field.text(), QStringLiteral("ok"));
    }

    void textFieldOptions()
    {
        TextField field;
        field.setSecureTextEntry(true);
        QCOMPARE(field.echoMode(), QLineEdit::Password);
        field.setKeyboardType(TextField::KeyboardType::NumberPad);
        QVERIFY(field.inputMethodHints() & Qt::ImhDigitsOnly);
        QTest::keyClicks(&field, QStringLiteral("a1")); // the number pad has no letters
        QCOMPARE(field.text(), QStringLiteral("1"));
        field.setPlaceholder(QStringLiteral("登录密码"));
        field.setPlaceholderColor(QColor("#b9d4f6"));
        QCOMPARE(field.palette().color(QPalette::PlaceholderText), QColor("#b9d4f6"));
        auto *left = new QWidget;
        left->resize(30, 20);
        field.resize(200, 40);
        field.setLeftView(left);
        QCOMPARE(left->parentWidget(), &field);
        QCOMPARE(field.textMargins().left(), 30);
    }

    // With adjustsFontSizeToFitWidth a placeholder wider than its field is
    // drawn smaller, never below the least size (cut with "…" there); one
    // that fits, or a field that does not adjust, keeps the field's font.
    // QLineEdit's own placeholder ink stays off while the field draws it.
    void placeholderShrinksToFit_data()
    {
        QTest::addColumn<bool>("adjusts");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("shrinks"); // "no", "some" or "to least"
        const int rule = qCeil(QFontMetricsF(ruleFont(15)).horizontalAdvance(kRule)) + 4;
        QTest::newRow("fits") << true << rule + 20 << "no";
        QTest::newRow("a little too wide") << true << rule - 20 << "some";
        QTest::newRow("far too wide") << true << rule / 3 << "to least";
        QTest::newRow("not adjusting") << false << rule / 3 << "no";
    }
    void placeholderShrinksToFit()
    {
        QFETCH(bool, adjusts);
        QFETCH(int, width);
        QFETCH(QString, shrinks);
        TextField field;
        field.setFont(ruleFont(15));
        field.setPlaceholder(kRule);
        field.setPlaceholderColor(QColor("#b9d4f6"));
        field.setAdjustsFontSizeToFitWidth(adjusts);
        field.setMinimumFontSize(11);
        field.resize(width, 44);
        const QFont font = field.placeholderFont();
        const int needs = qCeil(QFontMetricsF(font).horizontalAdvance(kRule));
        if (shrinks == QLatin1String("no")) {
            QCOMPARE(font.pixelSize(), 15);
        } else if (shrinks == QLatin1String("some")) {
            QVERIFY(font.pixelSize() < 15 && font.pixelSize() > 11);
            QVERIFY(needs <= field.placeholderRect().width());
            // The largest size that fits.
            QVERIFY(qCeil(QFontMetricsF(ruleFont(font.pixelSize() + 1)).horizontalAdvance(kRule)) > field.placeholderRect().width());
        } else {
            QCOMPARE(font.pixelSize(), 11);
            QVERIFY(needs > field.placeholderRect().width());
        }
        QCOMPARE(field.placeholderColor(), QColor("#b9d4f6"));
        QCOMPARE(field.palette().color(QPalette::PlaceholderText), adjusts ? QColor(Qt::transparent) : QColor("#b9d4f6"));
        // Drawn: the field's picture holds the placeholder's ink, in its colour,
        // until text is typed.
        const auto placeholderInk = [&field] {
            const QImage picture = field.grab().toImage();
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    if (c.alpha() > 200 && qAbs(c.red() - 0xb9) < 12 && qAbs(c.green() - 0xd4) < 12 && qAbs(c.blue() - 0xf6) < 12)
                        return true;
                }
            }
            return false;
        };
        QVERIFY(placeholderInk());
        field.setText(QStringLiteral("a"));
        QVERIFY(!placeholderInk());
    }

    // --- other controls ----------------------------------------------------

    void switchSendsValueChangedOnTapsOnly()
    {
        Switch toggle;
        QSignalSpy changed(&toggle, &Switch::valueChanged);
        toggle.setOn(true, true);
        QVERIFY(toggle.isOn());
        QCOMPARE(changed.count(), 0);
        QTest::mouseClick(&toggle, Qt::LeftButton);
        QVERIFY(!toggle.isOn());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toBool(), false);
        toggle.setEnabled(false);
        QTest::mouseClick(&toggle, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
    }

    void segmentedControlSelects()
    {
        SegmentedControl segments({QStringLiteral("红包"), QStringLiteral("体验券"), QStringLiteral("加息券")});
        segments.resize(300, 29);
        QCOMPARE(segments.selectedIndex(), 0);
        QSignalSpy changed(&segments, &SegmentedControl::valueChanged);
        QTest::mouseClick(&segments, Qt::LeftButton, {}, segments.segmentRect(2).center());
        QCOMPARE(segments.selectedIndex(), 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toInt(), 2);
        QTest::mouseClick(&segments, Qt::LeftButton, {}, segments.segmentRect(2).center());
        QCOMPARE(changed.count(), 1); // already selected
        segments.setSelectedIndex(1);
        QCOMPARE(changed.count(), 1);
    }

    void pickerWheelSelectsRows()
    {
        PickerWheel picker;
        picker.resize(320, 216);
        picker.setComponents({{"工商银行", "建设银行", "农业银行", "中国银行"}, {"北京", "上海"}});
        QCOMPARE(picker.numberOfComponents(), 2);
        QCOMPARE(picker.selectedRow(0), 0);
        QSignalSpy selected(&picker, &PickerWheel::didSelectRow);
        picker.selectRow(2, 0);
        QCOMPARE(picker.selectedRow(0), 2);
        QCOMPARE(selected.count(), 0);
        // A tap one row below the band turns the wheel by one.
        const QPoint below(picker.width() / 4, picker.height() / 2 + picker.rowHeight());
        QTest::mouseClick(&picker, Qt::LeftButton, {}, below);
        QCOMPARE(picker.selectedRow(0), 3);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().at(0).toInt(), 3);
        QCOMPARE(selected.first().at(1).toInt(), 0);
        // The wheel stops at the ends.
        QTest::mouseClick(&picker, Qt::LeftButton, {}, below);
        QCOMPARE(picker.selectedRow(0), 3);
        QCOMPARE(selected.count(), 1);
        picker.setRows(0, {"招商银行"});
        QCOMPARE(picker.selectedRow(0), 0);
        QCOMPARE(picker.titleForRow(0, 0), QStringLiteral("招商银行"));
        QCOMPARE(picker.selectedRow(5), -1);
    }

    void pageControlSteps()
    {
        PageControl dots;
        dots.resize(100, 20);
        dots.setNumberOfPages(3);
        QSignalSpy changed(&dots, &PageControl::valueChanged);
        QTest::mouseClick(&dots, Qt::LeftButton, {}, QPoint(90, 10));
        QCOMPARE(dots.currentPage(), 1);
        QTest::mouseClick(&dots, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(dots.currentPage(), 0);
        QTest::mouseClick(&dots, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(changed.count(), 2);
        dots.setCurrentPage(7);
        QCOMPARE(dots.currentPage(), 2);
    }

    // --- painting ----------------------------------------------------------

    void paintingHelpers()
    {
        // A gradient layer's (0,1) -> (0,0): the first colour at the bottom.
        const QLinearGradient g = Painting::linearGradient(QRectF(0, 0, 100, 200), {Qt::red, Qt::blue}, {0, 1}, {0, 0});
        QCOMPARE(g.start(), QPointF(0, 200));
        QCOMPARE(g.finalStop(), QPointF(0, 0));
        QCOMPARE(g.stops().first(), QGradientStop(0.0, QColor(Qt::red)));
        QCOMPARE(g.stops().last(), QGradientStop(1.0, QColor(Qt::blue)));

        // The circle starts at 12 o'clock and runs clockwise.
        const QPainterPath circle = Painting::circlePath(QRectF(2, 2, 36, 36));
        QVERIFY((circle.pointAtPercent(0) - QPointF(20, 2)).manhattanLength() < 0.5);
        QVERIFY((circle.pointAtPercent(0.25) - QPointF(38, 20)).manhattanLength() < 0.5);
        const QPainterPath half = Painting::trimmedPath(circle, 0, 0.5);
        QVERIFY(std::abs(half.length() - circle.length() / 2) < 1.0);
        QVERIFY((half.pointAtPercent(1) - QPointF(20, 38)).manhattanLength() < 0.5);
        QVERIFY(Painting::trimmedPath(circle, 0, 0).isEmpty());

        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        Painting::drawRing(painter, QRectF(2, 2, 36, 36), 4, Qt::red, 0.5);
        painter.end();
        QCOMPARE(QColor(image.pixel(38, 20)).red(), 255); // right side drawn
        QCOMPARE(qAlpha(image.pixel(2, 20)), 0);          // left side not yet

        const QPainterPath arrow = Painting::arrowPath(QPointF(10, 0), 6, 6, 0);
        QVERIFY(arrow.contains(QPointF(7, 0)));
        QVERIFY(!arrow.contains(QPointF(11, 0)));
    }

    // The progress ring as drawn: the span from 12 o'clock clockwise, round
    // caps, the colour, against the circle worked out by hand and against
    // Qt's own arc with the same pen.
    void ringPicture_data()
    {
        QTest::addColumn<qreal>("progress");
        QTest::newRow("a sliver") << qreal(0.04);
        QTest::newRow("a quarter") << qreal(0.25);
        QTest::newRow("just under half") << qreal(0.47);
        QTest::newRow("most") << qreal(0.83);
        QTest::newRow("whole") << qreal(1.0);
    }
    void ringPicture()
    {
        QFETCH(qreal, progress);
        const QRectF rect(4, 4, 60, 60); // centre (34, 34), radius 30
        const QColor orange = QColor::fromRgbF(1.0, 0.5, 0.0);
        auto canvas = [] {
            QImage image(68, 68, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            return image;
        };
        QImage ring = canvas();
        {
            QPainter painter(&ring);
            Painting::drawRing(painter, rect, 4, orange, progress);
        }
        QImage arc = canvas();
        {
            QPainter painter(&arc);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(orange, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawArc(rect, 90 * 16, -qRound(360 * 16 * progress));
        }

        // On the centre line: solid colour well inside the span, nothing well
        // past its end (the round cap reaches 2 px, about 0.011 of the turn).
        const auto at = [](qreal turn) {
            const qreal a = 2 * M_PI * turn;
            return QPoint(qRound(34 + 30 * std::sin(a)), qRound(34 - 30 * std::cos(a)));
        };
        for (qreal turn = 0.0; turn < 1.0; turn += 0.01) {
            const QColor pixel = QColor::fromRgba(ring.pixel(at(turn)));
            if (turn <= progress - 0.02) {
                QVERIFY2(pixel.alpha() == 255 && pixel.red() == 255 && qAbs(pixel.green() - 128) <= 1 && pixel.blue() == 0,
                         qPrintable(QStringLiteral("at %1 of the turn: %2").arg(turn).arg(pixel.name(QColor::HexArgb))));
            } else if (turn >= progress + 0.03 && turn <= 0.97) {
                QVERIFY2(pixel.alpha() == 0, qPrintable(QStringLiteral("at %1 of the turn").arg(turn)));
            }
        }
        // Off the stroke: the centre and the corners stay clear.
        QCOMPARE(qAlpha(ring.pixel(34, 34)), 0);
        QCOMPARE(qAlpha(ring.pixel(0, 0)), 0);

        // The same pixels as Qt's arc, give or take anti-aliasing.
        int worst = 0;
        qint64 total = 0;
        for (int y = 0; y < ring.height(); ++y) {
            for (int x = 0; x < ring.width(); ++x) {
                const int d = qAbs(qAlpha(ring.pixel(x, y)) - qAlpha(arc.pixel(x, y)));
                worst = std::max(worst, d);
                total += d;
            }
        }
        QVERIFY2(worst <= 48, qPrintable(QStringLiteral("worst alpha difference %1").arg(worst)));
        QVERIFY2(total <= 8 * 255, qPrintable(QStringLiteral("total alpha difference %1").arg(total)));
    }
};

QUORVEL_TEST_MAIN(TestControls)
#include "tst_controls.moc"
