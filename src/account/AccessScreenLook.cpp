/*
 * Gives the login, registration and recovery screens one look using plain Qt widgets. The colour
 * helpers feed the style functions, and the navigation helpers switch a bar between transparent
 * and the theme's opaque colour. Each field passed to styleField gets a FieldUnderline child. The
 * underline follows the field's resizes through an event filter and paints a one-pixel line along
 * the field's bottom. buildPhoneCodeForm only lays its widgets out, so the caller applies the
 * style functions afterwards.
 */
#include "AccessScreenLook.h"

#include "core/NvAppSkinColor.h"
#include "core/UIColor_Palette.h"
#include "platform/BarButtonItem.h"
#include "platform/Button.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/Painting.h"
#include "platform/TextField.h"
#include "ui/CustomNavigationVC.h"
#include "ui/NVCountDownButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QSvgRenderer>

namespace AccessLook {

// Each colour is built anew on every call from a fixed hex text and an opacity; these three are
// fully opaque.
QColor textFeildColor() { return Palette::colorFromHexString(QStringLiteral("#b9d4f6"), 1); }
QColor focusColor() { return Palette::colorFromHexString(QStringLiteral("#FFFFFF"), 1); }
QColor buttonTitleColor() { return Palette::colorFromHexString(QStringLiteral("#004282"), 1); }

// Our own backgrounds under the given colours, so that every text reads
// against what lies behind it wherever the gradient puts it (4.5:1 for a
// text, 3:1 for a control that is off): a field is filled with a dark blue
// glass that the pale placeholders and the white typed text read on; a
// small text button is a pale pill that its dark blue title reads on; a
// control that is off shows a slate title on a fainter pill.
QColor fieldFillColor() { return Palette::colorFromHexString(QStringLiteral("#002850"), 0.72); }
// Both pill fills are white at partial alpha, so the gradient still shows through; the off fill is
// the fainter of the two.
QColor textButtonFillColor() { return Palette::colorFromHexString(QStringLiteral("#ffffff"), 0.75); }
QColor offFillColor() { return Palette::colorFromHexString(QStringLiteral("#ffffff"), 0.55); }
QColor offTitleColor() { return Palette::colorFromHexString(QStringLiteral("#4a6078"), 1); }

// The underline returned is a child of the field, so Qt deletes it with the field; the pointer
// lets a caller recolour the line.
FieldUnderline *styleField(TextField *field, const QString &placeholder, TextFieldDelegate *delegate)
{
    field->setDelegate(delegate);
    field->setBorderStyle(TextField::BorderStyle::None);
    field->setFrame(false);
    const QColor fill = fieldFillColor();
    // QColor's red, green, blue and alpha are integers from 0 to 255, the scale a Qt style sheet's
    // rgba() takes, so the fill keeps its opacity.
    field->setStyleSheet(QStringLiteral("QLineEdit { background: rgba(%1, %2, %3, %4); border: none; padding: 0 8px; }")
                             .arg(fill.red())
                             .arg(fill.green())
                             .arg(fill.blue())
                             .arg(fill.alpha()));
    field->setPlaceholder(placeholder);
    field->setPlaceholderColor(textFeildColor());
    field->setTextColor(focusColor());
    field->setClearButtonMode(TextField::ClearButtonMode::WhileEditing);
    QFont font = field->font();
    font.setPixelSize(15);
    field->setFont(font);
    // A hint such as the password rule reads whole on the narrowest phone.
    field->setAdjustsFontSizeToFitWidth(true);
    // The font starts at 15 pixels and shrinks to fit, but never below kMinimumFieldFontSize (12).
    field->setMinimumFontSize(kMinimumFieldFontSize);
    field->setFixedHeight(44);
    auto *line = new FieldUnderline(field);
    line->setColor(textFeildColor());
    return line;
}

void styleActionButton(Button *button)
{
    button->setTitleColor(buttonTitleColor());
    // Off, the button keeps its shape and only changes colours: a slate title on the 0.55-alpha
    // white in place of dark blue on opaque white.
    button->setTitleColor(offTitleColor(), Button::Disabled);
    button->setBackgroundColor(Qt::white);
    button->setBackgroundColor(offFillColor(), Button::Disabled);
    button->setCornerRadius(4);
    QFont font = button->font();
    font.setPixelSize(17);
    button->setTitleFont(font);
    button->setFixedHeight(44);
}

// Differs from styleActionButton in its 0.75-alpha fill, its 14-pixel title and its lack of a
// fixed height, so its layout sizes it.
void styleTextButton(Button *button)
{
    button->setTitleColor(buttonTitleColor());
    button->setTitleColor(offTitleColor(), Button::Disabled);
    button->setBackgroundColor(textButtonFillColor());
    button->setBackgroundColor(offFillColor(), Button::Disabled);
    button->setCornerRadius(4);
    QFont font = button->font();
    font.setPixelSize(14);
    button->setTitleFont(font);
}

void styleLinkButton(Button *button)
{
    // White at alpha 0.05 marks the button's area only faintly; no Disabled colours are set here.
    button->setBackgroundColor(Palette::colorFromHexString(QStringLiteral("#ffffff"), 0.05));
    // The link lies on the gradient's pale amber foot: the screen's dark
    // blue button title reads there, white would not.
    button->setTitleColor(buttonTitleColor());
    QFont font = button->font();
    font.setPixelSize(15);
    button->setTitleFont(font);
    button->setFixedHeight(49);
}

// A null controller does nothing. A CustomNavigationVC applies its own clear background and skips
// the rest. Any other controller gets a translucent, fully transparent bar with a white title and
// back arrow and no shadow.
void showClearBG(NavigationController *navigation)
{
    if (!navigation)
        return;
    if (auto *custom = qobject_cast<CustomNavigationVC *>(navigation)) {
        custom->showClearBG();
        return;
    }
    navigation->setBarTranslucent(true);
    NavigationBar *bar = navigation->navigationBar();
    bar->setBarColor(QColor(0, 0, 0, 0));
    bar->setTitleColor(Qt::white);
    bar->setTintColor(Qt::white);
    bar->setShadowVisible(false);
}

// Same null and CustomNavigationVC handling as showClearBG; otherwise the bar turns opaque in the
// skin's main colour.
void setNormalNavBg(NavigationController *navigation)
{
    if (!navigation)
        return;
    if (auto *custom = qobject_cast<CustomNavigationVC *>(navigation)) {
        custom->setNormalNavBg();
        return;
    }
    navigation->setBarTranslucent(false);
    NavigationBar *bar = navigation->navigationBar();
    bar->setBarColor(NvAppSkinColor::sharedInstance().mainColor());
    bar->setTitleColor(Qt::white);
    bar->setTintColor(Qt::white);
    bar->setShadowVisible(false);
}

QPixmap logoPixmap(int height)
{
    QSvgRenderer renderer(QStringLiteral(":/account/images/logo.svg"));
    // The SVG's default size is fitted into a box 10000 wide and `height` tall with its
    // proportions kept, so the height decides. For example, a 200×50 logo asked for at 40 becomes
    // 160×40.
    const QSize size = renderer.defaultSize().scaled(QSize(10000, height), Qt::KeepAspectRatio);
    QPixmap pixmap(size.isEmpty() ? QSize(height, height) : size);
    // A new QPixmap holds undefined pixels, so it is cleared to transparent before the renderer
    // draws the logo across it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

void setAlpha(QWidget *widget, double alpha)
{
    // Reuses the widget's opacity effect when it has one. Otherwise a new one, owned by the
    // widget, is installed, and it replaces any other graphics effect, since a widget carries only
    // one.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

double alpha(const QWidget *widget)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    // A widget without an opacity effect reports 1.0.
    return effect ? effect->opacity() : 1.0;
}

void setEmptyBackItem(ViewController *screen)
{
    screen->navigationItem()->setBackButtonTitle(QString());
}

// As the field's child, the line draws over the field and moves with it, while mouse events pass
// through to the field. It is placed at once for the current size. It is shown explicitly because
// a child added to an already visible parent stays hidden until shown.
FieldUnderline::FieldUnderline(TextField *field) : QWidget(field), m_field(field)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // For example, "phoneTextField" gives "phoneTextFieldBordLayer".
    setObjectName(field->objectName() + QStringLiteral("BordLayer"));
    field->installEventFilter(this);
    place();
    show();
}

void FieldUnderline::setColor(const QColor &color)
{
    m_color = color;
    update();
}

// The field is this line's parent widget. It is reached as a QWidget only:
// events keep arriving while the field is destroyed, and turning the pointer
// into a TextField then would name an object that is no longer one.
bool FieldUnderline::eventFilter(QObject *watched, QEvent *event)
{
    // Only the field's resize moves the line; the base call lets every event go on to the field.
    if (event->type() == QEvent::Resize && watched == parentWidget())
        place();
    return QWidget::eventFilter(watched, event);
}

void FieldUnderline::place()
{
    // This is the field's bottom pixel row at full width: a 300×44 field puts the line at (0, 43),
    // 300 wide and 1 tall.
    if (QWidget *field = parentWidget())
        setGeometry(0, field->height() - 1, field->width(), 1);
}

void FieldUnderline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}

GradientView::GradientView(QWidget *parent) : QWidget(parent) {}

void GradientView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // White goes down first because the amber foot is only 0.6 opaque, so it mixes with white
    // rather than with what lies behind the view.
    painter.fillRect(rect(), Qt::white);
    const QList<QColor> colors{Palette::colorFromHexString(QStringLiteral("#e0ab5a"), 0.6),
                               Palette::colorFromHexString(QStringLiteral("#5687be"), 1.0)};
    painter.fillRect(rect(), Painting::linearGradient(rect(), colors, QPointF(0, 1), QPointF(0, 0)));
}

// Every widget is a child of inputView, which is a child of parent. The form sets names, titles,
// keyboards and sizes, but it styles nothing and connects no signals.
PhoneCodeForm buildPhoneCodeForm(QWidget *parent, const QString &nextName)
{
    PhoneCodeForm form;
    form.inputView = new QWidget(parent);
    form.inputView->setObjectName(QStringLiteral("inputView"));
    auto *input = new QVBoxLayout(form.inputView);
    input->setContentsMargins(30, 10, 30, 0);
    input->setSpacing(8);
    form.phone = new TextField(form.inputView);
    form.phone->setObjectName(QStringLiteral("phoneTextField"));
    form.phone->setKeyboardType(TextField::KeyboardType::NumberPad);
    form.code = new TextField(form.inputView);
    form.code->setObjectName(QStringLiteral("codeTextField"));
    form.code->setKeyboardType(TextField::KeyboardType::NumberPad);
    form.getCode = new NVCountDownButton(form.inputView);
    form.getCode->setObjectName(QStringLiteral("getCodeButton"));
    form.getCode->setTitle(QStringLiteral("获取验证码"));
    form.getCode->setFixedWidth(96);
    form.next = new Button(QStringLiteral("下一步"), form.inputView);
    form.next->setObjectName(nextName);
    input->addWidget(form.phone);
    // With the get-code button fixed at 96 pixels, the code field takes the rest of the row.
    auto *codeRow = new QHBoxLayout;
    codeRow->setSpacing(10);
    codeRow->addWidget(form.code);
    codeRow->addWidget(form.getCode);
    input->addLayout(codeRow);
    input->addSpacing(22);
    input->addWidget(form.next);
    return form;
}

} // namespace AccessLook
