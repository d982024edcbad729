/*
 * A single-line editor built on QLineEdit that sends every user edit through its own checks before
 * QLineEdit applies it: typing, input-method commits, paste, cut, deletions, undo, redo and its
 * own context menu. Each edit passes the keyboard-type filter and the delegate's
 * shouldChangeCharactersInRange. Focus changes drive an editing state, and the delegate is asked
 * before editing begins or ends; becomeFirstResponder and resignFirstResponder reach the same
 * state when no focus event comes. Side views and the clear button live in the text margins that
 * layoutSideViews sets. m_pointRefused remembers a refused decimal point, so the digits after it
 * are dropped until the caret, selection or text changes.
 */
#include "TextField.h"

#include "Button.h"
#include "TextFieldDelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtMath>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Side of the square clear button, in pixels.
constexpr int kClearSide = 22;

// Rejects empty text and any control character, so the text of Return, Tab, Backspace or Ctrl
// combinations never counts as typing.
bool isTypedText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7f || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// QChar::isDigit accepts any Unicode decimal digit, not only ASCII; empty text is not digits.
bool isDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The ASCII, full-width and ideographic full stops (the last is what a
// Chinese input method commits for the "." key); the keypad's decimal key
// types "," under some layouts.
bool isDecimalPoint(const QString &text, bool fromKeypad)
{
    return text == QLatin1String(".") || text == QStringLiteral("\uFF0E") || text == QStringLiteral("\u3002")
        || (fromKeypad && text == QLatin1String(","));
}

// ASCII only, unlike isDigits; the pad filters use this.
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A point refused where the text already has one is a second point, not
// the start of a fraction the field cannot hold.
bool holdsDecimalPoint(const QString &text)
{
    return text.contains(QLatin1Char('.')) || text.contains(QChar(0xFF0E)) || text.contains(QChar(0x3002));
}

// Drawn once at device pixel ratio 2 so the 16x16 logical image stays sharp on high-density
// screens; every field shares the same pixmap.
QPixmap clearImage()
{
    static const QPixmap pixmap = [] {
        const qreal dpr = 2.0;
        QPixmap p(QSize(16, 16) * dpr);
        p.setDevicePixelRatio(dpr);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xb4, 0xb4, 0xb9));
        painter.drawEllipse(QRectF(0, 0, 16, 16));
        painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(5, 5), QPointF(11, 11));
        painter.drawLine(QPointF(11, 5), QPointF(5, 11));
        return p;
    }();
    return pixmap;
}

// Where a grapheme ends before/after pos, so that one deletion removes a whole
// emoji (surrogate pair, modifiers, joiners) or a letter with its accents.
int previousGrapheme(const QString &text, int pos)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(pos);
    const qsizetype prev = finder.toPreviousBoundary();
    // With no boundary found, the fallback steps back one code unit and never goes below 0.
    return prev < 0 ? std::max(0, pos - 1) : int(prev);
}

int nextGrapheme(const QString &text, int pos)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(pos);
    const qsizetype next = finder.toNextBoundary();
    // The fallback steps forward one code unit and never goes past the end.
    return next < 0 ? std::min(int(text.size()), pos + 1) : int(next);
}

} // namespace

TextField::TextField(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setAcceptDrops(false);
    setDragEnabled(false);
    QFont f = font();
    f.setPixelSize(15);
    setFont(f);
    QPalette pal = palette();
    // A transparent Base with no auto-fill lets the parent's background show behind the text.
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, Qt::black);
    // The colour is kept apart from the palette because applyPlaceholderInk swaps the palette
    // entry to transparent while the font is adjusted.
    m_placeholderColor = QColor(0xc7, 0xc7, 0xcd);
    pal.setColor(QPalette::PlaceholderText, m_placeholderColor);
    setPalette(pal);
    setAutoFillBackground(false);

    m_clearButton = new Button(this);
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    m_clearButton->setActionName(QStringLiteral("clear"));
    m_clearButton->setImage(clearImage());
    m_clearButton->setCursor(Qt::ArrowCursor);
    m_clearButton->hide();
    connect(m_clearButton, &Button::touchUpInside, this, &TextField::tapClearButton);

    // QLineEdit emits textEdited for edits the user makes, not for setText, so editingChanged
    // follows user changes only.
    connect(this, &QLineEdit::textEdited, this, &TextField::editingChanged);
    connect(this, &QLineEdit::textChanged, this, &TextField::updateClearButton);
    // Any change to text, caret or selection clears the refused-point flag. A refused point
    // changes none of them, so the flag survives until the next real change.
    const auto numberGoesOn = [this] { m_pointRefused = false; };
    connect(this, &QLineEdit::textChanged, this, numberGoesOn);
    connect(this, &QLineEdit::cursorPositionChanged, this, numberGoesOn);
    connect(this, &QLineEdit::selectionChanged, this, numberGoesOn);
}

// The delegate keeps a list of its fields; a field that dies leaves it.
TextField::~TextField()
{
    if (m_delegate)
        m_delegate->m_fields.removeAll(this);
}

void TextField::setDelegate(TextFieldDelegate *delegate)
{
    if (m_delegate == delegate)
        return;
    if (m_delegate)
        m_delegate->m_fields.removeAll(this);
    m_delegate = delegate;
    if (delegate) {
        // Null entries are dropped before the field adds itself.
        delegate->m_fields.removeAll(nullptr);
        delegate->m_fields.append(this);
    }
}

// Password echo also turns off cut and copy, since both check for Normal echo.
void TextField::setSecureTextEntry(bool secure) { setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal); }

void TextField::setPlaceholderColor(const QColor &color)
{
    m_placeholderColor = color;
    applyPlaceholderInk();
}

// While the font is adjusted, QLineEdit's own placeholder is made invisible and paintEvent draws
// the shrunk one instead.
void TextField::applyPlaceholderInk()
{
    QPalette pal = palette();
    pal.setColor(QPalette::PlaceholderText, m_adjustsFontSize ? QColor(Qt::transparent) : m_placeholderColor);
    setPalette(pal);
}

void TextField::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    if (m_adjustsFontSize == adjusts)
        return;
    m_adjustsFontSize = adjusts;
    applyPlaceholderInk();
    update();
}

void TextField::setMinimumFontSize(int pixelSize)
{
    // Sizes below 1 px are raised to 1.
    m_minimumFontSize = std::max(1, pixelSize);
    update();
}

QRect TextField::placeholderRect() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    // Margins taken by side views and the clear button are removed, so the placeholder uses the
    // same room as the text.
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    // QLineEdit keeps two pixels clear on each side of its text.
    return contents.adjusted(2, 0, -2, 0);
}

QFont TextField::placeholderFont() const
{
    QFont f = font();
    const QString hint = placeholderText();
    if (!m_adjustsFontSize || hint.isEmpty())
        return f;
    // Shrinks one pixel at a time until the hint fits or the minimum is reached; a minimum above
    // the current size never enlarges it. Example: at 15 px with minimum 10, a hint 130 px wide in
    // a 120 px room tries 14, 13 and so on, stopping at the first size that fits or at 10.
    const int room = placeholderRect().width();
    // A font set in points has no pixel size, so the resolved size is used.
    int size = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
    const int least = std::min(size, m_minimumFontSize);
    while (size > least && qCeil(QFontMetricsF(f).horizontalAdvance(hint)) > room)
        f.setPixelSize(--size);
    return f;
}

// With adjustsFontSizeToFitWidth the placeholder is drawn here, where
// QLineEdit would draw it (it draws none: its ink is transparent).
void TextField::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    const QString hint = placeholderText();
    // Nothing is drawn while an input method composes, because the preedit shows even though
    // text() is empty.
    if (!m_adjustsFontSize || hint.isEmpty() || !text().isEmpty() || m_composing)
        return;
    const Qt::Alignment alignment = QStyle::visualAlignment(layoutDirection(), this->alignment());
    // As QLineEdit: a centred placeholder gives way to the caret.
    if ((alignment & Qt::AlignHCenter) && hasFocus())
        return;
    const QRect room = placeholderRect();
    const QFont f = placeholderFont();
    QPainter painter(this);
    painter.setClipRect(room);
    painter.setFont(f);
    painter.setPen(m_placeholderColor);
    // Elided when even the smallest size does not fit.
    const QString shown = QFontMetrics(f).elidedText(hint, Qt::ElideRight, room.width());
    // The vertical part of the alignment is replaced with centring; only the horizontal part is
    // kept.
    painter.drawText(room, int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, shown);
}

void TextField::setTextColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, color);
    setPalette(pal);
}

QColor TextField::textColor() const { return palette().color(QPalette::Text); }

// Each style replaces the widget's whole style sheet, and None clears it.
void TextField::setBorderStyle(BorderStyle style)
{
    switch (style) {
    case BorderStyle::None:
        setStyleSheet(QString());
        break;
    case BorderStyle::Line:
        setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #b4b4b4; padding: 0 4px; }"));
        break;
    case BorderStyle::RoundedRect:
        setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #d0d0d4; border-radius: 5px; padding: 0 6px; "
                                     "background: white; }"));
        break;
    }
}

void TextField::setClearButtonMode(ClearButtonMode mode)
{
    m_clearMode = mode;
    updateClearButton();
}

void TextField::setKeyboardType(KeyboardType type)
{
    m_keyboardType = type;
    // All the hints this method manages are cleared before the one for the new type is added, so
    // switching types does not pile them up; any other hints stay.
    Qt::InputMethodHints hints = inputMethodHints()
        & ~(Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhDialableCharactersOnly
            | Qt::ImhEmailCharactersOnly | Qt::ImhUrlCharactersOnly | Qt::ImhLatinOnly);
    switch (type) {
    case KeyboardType::Default:
        break;
    case KeyboardType::Ascii:
        hints |= Qt::ImhLatinOnly;
        break;
    case KeyboardType::NumberPad:
        hints |= Qt::ImhDigitsOnly;
        break;
    case KeyboardType::DecimalPad:
        hints |= Qt::ImhFormattedNumbersOnly;
        break;
    case KeyboardType::PhonePad:
        hints |= Qt::ImhDialableCharactersOnly;
        break;
    case KeyboardType::Email:
        hints |= Qt::ImhEmailCharactersOnly;
        break;
    case KeyboardType::Url:
        hints |= Qt::ImhUrlCharactersOnly;
        break;
    }
    setInputMethodHints(hints);
}

// Only the number and decimal pads filter anything. Empty text passes, because all_of holds on an
// empty range, so deletions are always allowed. Example: "12.5" passes the decimal pad and "1,5"
// does not.
bool TextField::keyboardTypes(KeyboardType type, const QString &text)
{
    switch (type) {
    case KeyboardType::NumberPad:
        return std::all_of(text.begin(), text.end(), isAsciiDigit);
    case KeyboardType::DecimalPad:
        return std::all_of(text.begin(), text.end(), [](QChar c) { return isAsciiDigit(c) || c == QLatin1Char('.'); });
    default:
        return true;
    }
}

// The view becomes the field's: the one before is deleted, and the same view set again does
// nothing.
void TextField::setLeftView(QWidget *view)
{
    if (m_leftView == view)
        return;
    delete m_leftView.data();
    m_leftView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    layoutSideViews();
}

void TextField::setRightView(QWidget *view)
{
    if (m_rightView == view)
        return;
    delete m_rightView.data();
    m_rightView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    layoutSideViews();
}

// Example: width 200, a 30 px right view and a visible clear button put the button at x 200 - 30 -
// 22 - 4 = 144 and make the right margin 30 + 28 = 58, so text never runs under either.
void TextField::layoutSideViews()
{
    int left = 0;
    int right = 0;
    if (m_leftView) {
        const QSize s = m_leftView->size().isEmpty() ? m_leftView->sizeHint() : m_leftView->size();
        m_leftView->setGeometry(0, (height() - s.height()) / 2, s.width(), s.height());
        left = s.width();
    }
    if (m_rightView) {
        const QSize s = m_rightView->size().isEmpty() ? m_rightView->sizeHint() : m_rightView->size();
        m_rightView->setGeometry(width() - s.width(), (height() - s.height()) / 2, s.width(), s.height());
        right = s.width();
    }
    // isHidden rather than isVisible, so the layout is right even while the field itself is not
    // shown.
    if (!m_clearButton->isHidden()) {
        m_clearButton->setGeometry(width() - right - kClearSide - 4, (height() - kClearSide) / 2, kClearSide, kClearSide);
        right += kClearSide + 6;
    }
    setTextMargins(left, 0, right, 0);
}

void TextField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    layoutSideViews();
}

void TextField::updateClearButton()
{
    bool visible = false;
    // Empty text or a read-only field always hides the button, whatever the mode.
    if (!text().isEmpty() && !isReadOnly()) {
        switch (m_clearMode) {
        case ClearButtonMode::Never:
            break;
        case ClearButtonMode::WhileEditing:
            visible = m_editing;
            break;
        case ClearButtonMode::UnlessEditing:
            visible = !m_editing;
            break;
        case ClearButtonMode::Always:
            visible = true;
            break;
        }
    }
    // The layout runs again only when visibility actually flips.
    if (visible == !m_clearButton->isHidden())
        return;
    m_clearButton->setVisible(visible);
    layoutSideViews();
}

// The delegate may refuse. The clear skips shouldChangeCharactersInRange, so editingChanged is
// emitted here by hand.
void TextField::tapClearButton()
{
    if (m_delegate && !m_delegate->shouldClear(this))
        return;
    if (text().isEmpty())
        return;
    clear();
    Q_EMIT editingChanged();
}

// Returns true only when the text actually changed. The range is clamped first; with text "abc",
// location 5 becomes 3 and length becomes 0.
bool TextField::userEdit(int location, int length, const QString &replacement)
{
    if (isReadOnly())
        return false;
    const QString before = text();
    location = std::clamp(location, 0, int(before.size()));
    length = std::clamp(length, 0, int(before.size()) - location);
    if (length == 0 && replacement.isEmpty())
        return false;
    if (!keyboardTypes(m_keyboardType, replacement))
        return false;
    if (m_delegate && !m_delegate->shouldChangeCharactersInRange(this, location, length, replacement))
        return false;
    // A delegate that rewrote the text itself owns the result; the range no longer fits.
    if (text() != before)
        return false;
    // Selecting the range and then inserting replaces it; an empty range just places the caret for
    // the insertion.
    setSelection(location, length);
    if (length == 0)
        setCursorPosition(location);
    insert(replacement); // one undo step; emits textEdited -> editingChanged
    return text() != before;
}

void TextField::deleteSelectionAsUser()
{
    if (!hasSelectedText())
        return;
    // The selection's start and length become the range to replace with nothing.
    userEdit(selectionStart(), int(selectedText().size()), QString());
}

void TextField::replaceSelectionAsUser(const QString &replacement)
{
    if (hasSelectedText())
        userEdit(selectionStart(), int(selectedText().size()), replacement);
    else
        userEdit(cursorPosition(), 0, replacement);
}

// True only after a refused point, and only for digit-only text.
bool TextField::dropsAfterRefusedPoint(const QString &text) const { return m_pointRefused && isDigits(text); }

// On the decimal pad every form of point becomes ".", so keyboardTypes accepts it; a keypad ","
// becomes "." as well.
QString TextField::typedByPad(const QString &typed, bool fromKeypad) const
{
    if (m_keyboardType == KeyboardType::DecimalPad && isDecimalPoint(typed, fromKeypad))
        return QStringLiteral(".");
    return typed;
}

void TextField::pointRefused(const QString &textBefore)
{
    // Only a field that never takes a fraction has digits after a point that
    // would join its whole part. A decimal field refused the point for where
    // it stood (an empty field, a place too far from the end); the digits
    // after it are the number itself.
    if (m_keyboardType != KeyboardType::DecimalPad && !holdsDecimalPoint(textBefore))
        m_pointRefused = true;
}

// Example: a number-pad field holding "12" refuses "."; the text does not change, so the flag is
// set. A following "5" is then dropped instead of turning the value into "125".
void TextField::typeAsUser(const QString &key, bool fromKeypad)
{
    const QString typed = typedByPad(key, fromKeypad);
    if (dropsAfterRefusedPoint(typed))
        return;
    const QString before = text();
    replaceSelectionAsUser(typed);
    if (text() == before && isDecimalPoint(typed, fromKeypad))
        pointRefused(before);
}

void TextField::pasteAsUser(const QString &clipText)
{
    QString clip = clipText;
    // One line only: line breaks become spaces, as the phone does.
    clip.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    clip.replace(QLatin1Char('\n'), QLatin1Char(' '));
    clip.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // An empty clip still goes on when there is a selection, so the selection is deleted.
    if (clip.isEmpty() && !hasSelectedText())
        return;
    if (dropsAfterRefusedPoint(clip))
        return;
    replaceSelectionAsUser(clip);
}

void TextField::cutAsUser()
{
    // Hidden text is never copied or cut.
    if (!hasSelectedText() || echoMode() != QLineEdit::Normal)
        return;
    copy();
    deleteSelectionAsUser();
}

// The undo or redo is tried with signals blocked to see its result, then reversed. The delegate
// gets the smallest changed range, and only then is it run for real.
void TextField::undoRedoAsUser(bool redoing)
{
    if (redoing ? !isRedoAvailable() : !isUndoAvailable())
        return;
    // Look at the outcome first (and step back), then ask.
    const QString before = text();
    const int cursor = cursorPosition();
    QString after;
    {
        const QSignalBlocker blocker(this);
        redoing ? redo() : undo();
        after = text();
        redoing ? undo() : redo();
        setCursorPosition(cursor);
    }
    if (after == before)
        return;
    int prefix = 0;
    const int minLen = int(std::min(before.size(), after.size()));
    while (prefix < minLen && before.at(prefix) == after.at(prefix))
        ++prefix;
    int suffix = 0;
    // The suffix may not reach into the prefix. Example: "aa" to "aaa" gives prefix 2, suffix 0,
    // length 0 and replacement "a" at 2.
    while (suffix < minLen - prefix && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    // Example: "hello world" to "hello" gives prefix 5, suffix 0, length 6 and replacement "".
    const int length = int(before.size()) - prefix - suffix;
    const QString replacement = after.mid(prefix, after.size() - prefix - suffix);
    if (m_delegate && !m_delegate->shouldChangeCharactersInRange(this, prefix, length, replacement))
        return;
    // A delegate that set the text itself has made the result; the planned step no longer fits.
    if (text() != before)
        return;
    redoing ? redo() : undo();
}

void TextField::deleteBackward(bool word)
{
    m_pointRefused = false; // a deletion, even of nothing, is a fresh start
    if (hasSelectedText()) {
        deleteSelectionAsUser();
        return;
    }
    const int cursor = cursorPosition();
    if (cursor <= 0)
        return;
    int start = previousGrapheme(text(), cursor);
    // Word mode borrows QLineEdit's word movement to find the start, then puts the caret back; the
    // blocker keeps these moves from emitting signals.
    if (word) {
        const QSignalBlocker blocker(this);
        cursorWordBackward(false);
        start = cursorPosition();
        setCursorPosition(cursor);
    }
    userEdit(start, cursor - start, QString());
}

void TextField::deleteForward(bool word)
{
    m_pointRefused = false;
    if (hasSelectedText()) {
        deleteSelectionAsUser();
        return;
    }
    const int cursor = cursorPosition();
    if (cursor >= text().size())
        return;
    // Without word mode the deletion takes one whole grapheme, as the helpers above find it.
    int end = nextGrapheme(text(), cursor);
    if (word) {
        const QSignalBlocker blocker(this);
        cursorWordForward(false);
        end = cursorPosition();
        setCursorPosition(cursor);
    }
    userEdit(cursor, end - cursor, QString());
}

void TextField::mousePressEvent(QMouseEvent *event)
{
    // Placing the caret anew starts a new number, wherever it lands.
    m_pointRefused = false;
    QLineEdit::mousePressEvent(event);
}

void TextField::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Every key is handled here or by one of the QLineEdit calls below, so none reaches the
    // parent.
    event->accept();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The delegate is told before QLineEdit handles the key.
        if (m_delegate)
            m_delegate->shouldReturn(this);
        QLineEdit::keyPressEvent(event); // returnPressed(), editingFinished()
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteAsUser(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        cutAsUser();
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        undoRedoAsUser(false);
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        undoRedoAsUser(true);
        return;
    }
    if (event->matches(QKeySequence::DeleteStartOfWord)) {
        deleteBackward(true);
        return;
    }
    if (event->matches(QKeySequence::DeleteEndOfWord)) {
        deleteForward(true);
        return;
    }
    if (event->matches(QKeySequence::DeleteCompleteLine)) {
        userEdit(0, int(text().size()), QString());
        return;
    }
    if (event->matches(QKeySequence::DeleteEndOfLine)) {
        userEdit(cursorPosition(), int(text().size()) - cursorPosition(), QString());
        return;
    }
    // Shift and the keypad flag are ignored, so Shift+Backspace also deletes one grapheme.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (event->key() == Qt::Key_Backspace && mods == Qt::NoModifier) {
        deleteBackward(false);
        return;
    }
    if ((event->key() == Qt::Key_Delete && mods == Qt::NoModifier) || event->matches(QKeySequence::Delete)) {
        deleteForward(false);
        return;
    }
    // Control and Meta combinations are left to shortcuts and never typed.
    if (isTypedText(event->text()) && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        typeAsUser(event->text(), event->modifiers() & Qt::KeypadModifier);
        return;
    }
    // Navigation, selection, copy and the like change no text.
    QLineEdit::keyPressEvent(event);
}

void TextField::inputMethodEvent(QInputMethodEvent *event)
{
    // Tracked for paintEvent, which draws no placeholder while a preedit shows.
    m_composing = !event->preeditString().isEmpty();
    // Preedit-only updates carry no edit and go straight to QLineEdit.
    if (isReadOnly() || (event->commitString().isEmpty() && event->replacementLength() == 0)) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    int location = cursorPosition() + event->replacementStart();
    int length = event->replacementLength();
    // A selection overrides the event's replacement range, because QLineEdit replaces the
    // selection with the commit.
    if (hasSelectedText()) {
        location = selectionStart();
        length = int(selectedText().size());
    }
    const QString commit = typedByPad(event->commitString(), false);
    const bool allowed = !dropsAfterRefusedPoint(commit) && keyboardTypes(m_keyboardType, commit)
        && (!m_delegate
            || m_delegate->shouldChangeCharactersInRange(this, std::max(0, location), std::max(0, length), commit));
    if (allowed) {
        if (commit == event->commitString()) {
            QLineEdit::inputMethodEvent(event);
            return;
        }
        // When the pad changed the commit, the event is rebuilt with the same preedit, attributes
        // and range.
        QInputMethodEvent padded(event->preeditString(), event->attributes());
        padded.setCommitString(commit, event->replacementStart(), event->replacementLength());
        QLineEdit::inputMethodEvent(&padded);
        return;
    }
    // Keep the composition going, drop the commit.
    QInputMethodEvent stripped(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&stripped);
    // A refused point commit is checked as committed, before any mapping, and sets the flag like a
    // typed one.
    if (isDecimalPoint(event->commitString(), false))
        pointRefused(text());
}

void TextField::contextMenuEvent(QContextMenuEvent *event)
{
    // Our own menu, so that every edit it offers goes through the delegate.
    QMenu menu(this);
    const bool editable = !isReadOnly();
    const bool secure = echoMode() != QLineEdit::Normal;
    QAction *undoAction = menu.addAction(tr("Undo"), this, [this] { undoRedoAsUser(false); });
    // Undo and Redo depend on editability and on QLineEdit's undo stack; Copy and Select All also
    // work read-only.
    undoAction->setEnabled(editable && isUndoAvailable());
    QAction *redoAction = menu.addAction(tr("Redo"), this, [this] { undoRedoAsUser(true); });
    redoAction->setEnabled(editable && isRedoAvailable());
    menu.addSeparator();
    QAction *cutAction = menu.addAction(tr("Cut"), this, [this] { cutAsUser(); });
    cutAction->setEnabled(editable && hasSelectedText() && !secure);
    QAction *copyAction = menu.addAction(tr("Copy"), this, [this] { copy(); });
    copyAction->setEnabled(hasSelectedText() && !secure);
    QAction *pasteAction = menu.addAction(tr("Paste"), this, [this] {
        pasteAsUser(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
    });
    // Paste is offered whenever the clipboard has text.
    pasteAction->setEnabled(editable && !QGuiApplication::clipboard()->text().isEmpty());
    QAction *deleteAction = menu.addAction(tr("Delete"), this, [this] { deleteSelectionAsUser(); });
    deleteAction->setEnabled(editable && hasSelectedText());
    menu.addSeparator();
    QAction *selectAllAction = menu.addAction(tr("Select All"), this, [this] { selectAll(); });
    selectAllAction->setEnabled(!text().isEmpty());
    menu.exec(event->globalPos());
}

void TextField::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        // The selection-clipboard paste of X11, through the delegate like any paste.
        if (QGuiApplication::clipboard()->supportsSelection() && !isReadOnly())
            pasteAsUser(QGuiApplication::clipboard()->text(QClipboard::Selection));
        // Accepted even when nothing was pasted, so QLineEdit never runs its own selection paste.
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextField::focusInEvent(QFocusEvent *event)
{
    // Only the first focus asks to begin editing; focus that comes back while still editing, such
    // as after the window is activated again, does not begin again.
    if (!m_editing) {
        if (m_delegate && !m_delegate->shouldBeginEditing(this)) {
            // m_refusingFocus makes focusOutEvent ignore the focus-out that clearFocus causes.
            m_refusingFocus = true;
            clearFocus();
            m_refusingFocus = false;
            return;
        }
        QLineEdit::focusInEvent(event);
        beginEditing();
        return;
    }
    QLineEdit::focusInEvent(event);
}

void TextField::focusOutEvent(QFocusEvent *event)
{
    if (m_refusingFocus)
        return;
    QLineEdit::focusOutEvent(event);
    if (!m_editing)
        return;
    // The window losing activation or a menu opening does not end editing.
    if (!m_endApproved && (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason))
        return;
    // m_endApproved, set by resignFirstResponder, means the delegate was already asked and said
    // yes.
    if (!m_endApproved && m_delegate && !m_delegate->shouldEndEditing(this)) {
        QPointer<TextField> self(this);
        // A refused end takes focus back with a queued call, so it runs after this focus change
        // ends; the QPointer stops it if the field was deleted in the meantime.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && self->isVisible())
                    self->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
        return;
    }
    endEditing();
}

void TextField::beginEditing()
{
    // m_editing is set before updateClearButton so the WhileEditing mode shows the button.
    m_editing = true;
    updateClearButton();
    if (m_delegate)
        m_delegate->didBeginEditing(this);
    Q_EMIT editingDidBegin();
}

void TextField::endEditing()
{
    m_editing = false;
    // Clearing m_endApproved here makes it last for one end only.
    m_pointRefused = false;
    m_endApproved = false;
    updateClearButton();
    if (m_delegate)
        m_delegate->didEndEditing(this);
    Q_EMIT editingDidEnd();
}

void TextField::resignAllIn(QWidget *root)
{
    if (!root)
        return;
    // Each editing field is asked; one whose delegate refuses stays editing.
    for (TextField *field : root->findChildren<TextField *>()) {
        if (field->isEditing())
            field->resignFirstResponder();
    }
}

bool TextField::becomeFirstResponder()
{
    setFocus(Qt::OtherFocusReason);
    // An inactive window gives no focus event, yet the field is asked to edit
    // now (the window may be activated later, or never when headless).
    if (!m_editing && isVisible() && !window()->isActiveWindow()) {
        if (m_delegate && !m_delegate->shouldBeginEditing(this))
            return false;
        beginEditing();
    }
    // Returns whether the field ended up editing, which is false if the delegate refused.
    return m_editing;
}

bool TextField::resignFirstResponder()
{
    if (!m_editing)
        return true;
    // The delegate is asked once here; m_endApproved stops focusOutEvent from asking again.
    if (m_delegate && !m_delegate->shouldEndEditing(this))
        return false;
    m_endApproved = true;
    if (hasFocus())
        clearFocus();
    if (m_editing) // focus was elsewhere already (e.g. an inactive window)
        endEditing();
    return true;
}
