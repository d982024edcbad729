#pragma once

#include <QLineEdit>
#include <QPointer>

class Button;
class TextFieldDelegate;

// The phone's text field on a QLineEdit. Every edit the user makes (typing,
// deleting, pasting, cutting, undo/redo, input-method commits) that the
// field's keyboard can type (see setKeyboardType) is first put to the
// delegate as a UTF-16 range of the current text and a replacement;
// while the delegate is asked, text() is still the old text, and a refused
// edit leaves the text untouched. Programmatic setText()/insert() do not ask.
// editingChanged() follows every accepted user edit and the clear button.
// Begin/end editing follow the keyboard focus, asked of the delegate first.
//
// A field that takes whole numbers only refuses the decimal point (a number
// pad has no such key, see setKeyboardType); the desktop keyboard has, and the
// fraction typed after a refused point would join the whole part ("100.50"
// becoming 10050). So in a field without the decimal pad a refused point ends
// the number: digits typed or pasted straight after it are dropped too, until
// the caret moves, the text changes otherwise or editing ends ("100.50" stays
// 100); Backspace, Delete or a click into the field starts afresh. A
// decimal-pad field that refuses a point (in an empty field, or where
// it would leave too many decimals) keeps taking digits.
class TextField : public QLineEdit
{
    Q_OBJECT
public:
    enum class ClearButtonMode { Never, WhileEditing, UnlessEditing, Always };
    enum class KeyboardType { Default, Ascii, NumberPad, DecimalPad, PhonePad, Email, Url };
    enum class BorderStyle { None, Line, RoundedRect };

    explicit TextField(QWidget *parent = nullptr);
    ~TextField() override;

    void setDelegate(TextFieldDelegate *delegate);
    TextFieldDelegate *delegate() const { return m_delegate; }

    bool isSecureTextEntry() const { return echoMode() == QLineEdit::Password; }
    void setSecureTextEntry(bool secure);

    QString placeholder() const { return placeholderText(); }
    void setPlaceholder(const QString &text) { setPlaceholderText(text); }
    void setPlaceholderColor(const QColor &color);
    QColor placeholderColor() const { return m_placeholderColor; }

    // The phone's "adjusts font size to fit width" for the placeholder: one
    // wider than the field's room is drawn smaller, down to
    // minimumFontSize() pixels (12 by default), so that a hint such as a
    // password rule reads whole; one that does not fit even then is cut
    // with "…" at that size. Off by default: the placeholder keeps the
    // field's font and is cut where it ends. The typed text keeps the
    // field's font either way (it scrolls).
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setMinimumFontSize(int pixelSize);
    int minimumFontSize() const { return m_minimumFontSize; }
    // The font the placeholder is drawn with at the field's present width,
    // and the room it is laid out in (the field's coordinates).
    QFont placeholderFont() const;
    QRect placeholderRect() const;
    void setTextColor(const QColor &color);
    QColor textColor() const;
    void setBorderStyle(BorderStyle style);

    ClearButtonMode clearButtonMode() const { return m_clearMode; }
    void setClearButtonMode(ClearButtonMode mode);
    Button *clearButton() const { return m_clearButton; }

    // The phone's keyboards type nothing else, so the field takes nothing
    // else from the desktop keyboard, an input method or a paste: a number
    // pad types ASCII digits, a decimal pad ASCII digits and ".". An edit that
    // holds any other character is refused whole before the delegate is asked
    // (a paste of "1,000.50" into a decimal pad leaves the text as it was).
    // In a decimal-pad field the decimal key of a desktop keyboard types the
    // pad's "." whatever the layout or input method makes of it (the keypad's
    // "," of some layouts, the full stop "。" of a Chinese input method).
    // Input methods read the type too. Other types take any text; what a
    // field accepts beyond that is its delegate's job.
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type);
    // Whether the keyboard of `type` can type every character of `text`.
    static bool keyboardTypes(KeyboardType type, const QString &text);

    // Views inside the field's edges; owned by the field.
    void setLeftView(QWidget *view);
    QWidget *leftView() const { return m_leftView; }
    void setRightView(QWidget *view);
    QWidget *rightView() const { return m_rightView; }

    bool isEditing() const { return m_editing; }
    bool becomeFirstResponder();
    // Asks shouldEndEditing; answers whether editing ended.
    bool resignFirstResponder();
    // Ends editing in every field under `root` (a tap beside the fields).
    static void resignAllIn(QWidget *root);

    // Applies an edit the way a user edit is applied (the delegate decides).
    // Answers whether the text changed.
    bool userEdit(int location, int length, const QString &replacement);

Q_SIGNALS:
    void editingChanged();
    void editingDidBegin();
    void editingDidEnd();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class TextFieldDelegate;
    void typeAsUser(const QString &key, bool fromKeypad);
    // What the field's keyboard types for a key: a decimal pad's point for
    // any decimal key.
    QString typedByPad(const QString &typed, bool fromKeypad) const;
    bool dropsAfterRefusedPoint(const QString &text) const;
    void pointRefused(const QString &textBefore);
    void pasteAsUser(const QString &clip);
    void cutAsUser();
    void deleteSelectionAsUser();
    // The typed or pasted text in place of the selection, or at the caret.
    void replaceSelectionAsUser(const QString &replacement);
    void undoRedoAsUser(bool redo);
    void deleteBackward(bool word);
    void deleteForward(bool word);
    void tapClearButton();
    void beginEditing();
    void endEditing();
    void updateClearButton();
    void layoutSideViews();
    // QLineEdit's own placeholder ink: the set colour, or none while the
    // field draws its placeholder itself (adjustsFontSizeToFitWidth).
    void applyPlaceholderInk();

    TextFieldDelegate *m_delegate = nullptr;
    ClearButtonMode m_clearMode = ClearButtonMode::Never;
    KeyboardType m_keyboardType = KeyboardType::Default;
    Button *m_clearButton = nullptr;
    QPointer<QWidget> m_leftView;
    QPointer<QWidget> m_rightView;
    bool m_editing = false;
    bool m_refusingFocus = false;
    bool m_endApproved = false;
    bool m_pointRefused = false; // see the class comment
    QColor m_placeholderColor;
    bool m_adjustsFontSize = false;
    int m_minimumFontSize = 12;
    bool m_composing = false; // an input method's composition is on show
};
