#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class Button;
class NVCountDownButton;
class NavigationController;
class TextField;
class TextFieldDelegate;
class ViewController;

// The look the login, registration and password-recovery screens share:
// a blue-to-amber gradient, fields filled with a dark blue glass over their
// underline, pale pills and white buttons with dark blue titles, and a
// transparent navigation bar.
namespace AccessLook {

QColor textFeildColor();   // idle placeholders and underlines
QColor focusColor();       // typed text, underline of the field being edited
QColor buttonTitleColor(); // normal title of the screen's buttons
QColor fieldFillColor();      // behind a field's placeholder and text
QColor textButtonFillColor(); // behind a small text button's title
QColor offFillColor();        // behind the title of a button that is off
QColor offTitleColor();       // title of a button that is off

// The smallest size (pixels) a field's placeholder shrinks to, to fit.
inline constexpr int kMinimumFieldFontSize = 12;

// Sets up a field: delegate, placeholder in the idle colour, text in the
// focus colour, no frame, a placeholder too long for the field drawn smaller
// (down to kMinimumFieldFontSize); answers its underline (a child of the field).
class FieldUnderline;
FieldUnderline *styleField(TextField *field, const QString &placeholder, TextFieldDelegate *delegate);

// The number-and-code form of registration and password recovery: the input
// view holding the mobile number, the SMS code beside its get-code button,
// and the next button (named `nextName`).
struct PhoneCodeForm {
    QWidget *inputView = nullptr;
    TextField *phone = nullptr;
    TextField *code = nullptr;
    NVCountDownButton *getCode = nullptr;
    Button *next = nullptr;
};
PhoneCodeForm buildPhoneCodeForm(QWidget *parent, const QString &nextName);

// The main action button (login, next, register, finish): white, its
// title dark blue; off, a fainter pill with a slate title.
void styleActionButton(Button *button);
// A small text button (get code, forgot password, show password): a pale
// pill, its title dark blue; off as the action button.
void styleTextButton(Button *button);
// The secondary link at the foot of a screen (white at alpha 0.05), its
// title dark blue.
void styleLinkButton(Button *button);

// The navigation bar turns transparent (white title and back arrow) or back
// to the theme's opaque main colour.
void showClearBG(NavigationController *navigation);
void setNormalNavBg(NavigationController *navigation);

// The logo drawn above the input area.
QPixmap logoPixmap(int height);

// A widget's opacity (1 when never set).
void setAlpha(QWidget *widget, double alpha);
double alpha(const QWidget *widget);

// An empty back item, so the next screen's back button shows the arrow only.
void setEmptyBackItem(ViewController *screen);

// The underline of a field: a hairline along the field's bottom edge.
class FieldUnderline : public QWidget
{
    Q_OBJECT
public:
    explicit FieldUnderline(TextField *field);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();
    QPointer<TextField> m_field;
    QColor m_color;
};

// The background gradient: "#e0ab5a" at alpha 0.6 at the bottom up to
// "#5687be" at the top, painted over white.
class GradientView : public QWidget
{
    Q_OBJECT
public:
    explicit GradientView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace AccessLook
