/*
 * Registers a factory for each nib name the UI loads. Most factories just construct their widget,
 * while the picker's factory builds its whole sheet in code. buildPickerView creates a PickerView
 * with a white, square sheet as wide as the window. The sheet holds a 44-high bar with cancel and
 * confirm buttons above a 156-high wheel, sends each button's tag to pickerViewClickButton and
 * hands the wheel and sheet to setOutlets. Every factory ignores its argument and returns a
 * one-element list.
 */
#include "ui/UiNibs.h"

#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/Nib.h"
#include "platform/PickerWheel.h"
#include "platform/Settings.h"
#include "ui/AddSubTableViewCell.h"
#include "ui/ConfirmButtonView.h"
#include "ui/DataDisplayCell.h"
#include "ui/DirectionalCell.h"
#include "ui/HeaderView.h"
#include "ui/NvTraditionLogTableViewCell.h"
#include "ui/PayPasswordView.h"
#include "ui/RightTextFieldTableViewCell.h"
#include "ui/TextFieldTableViewCell.h"
#include "ui/PickerView.h"

#include <QPainter>

namespace {

// The sheet of the picker: a white card with a button bar over the wheel.
QList<QObject *> buildPickerView(QObject *)
{
    auto *view = new PickerView;
    const int width = Settings::windowSize().width();
    auto *sheet = new QWidget(view);
    sheet->setObjectName(QStringLiteral("pickerBGView"));
    sheet->setAttribute(Qt::WA_StyledBackground);
    sheet->setStyleSheet(QStringLiteral("#pickerBGView { background: white; }"));
    // The sheet is width by width, and the bar and wheel fill only its top 200 pixels, so the
    // space below them stays white.
    sheet->setGeometry(0, 0, width, width);

    auto *bar = new QWidget(sheet);
    bar->setObjectName(QStringLiteral("pickerToolbar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#pickerToolbar { background: #f5f5f5; border-bottom: 1px solid #dcdcdc; }"));
    bar->setGeometry(0, 0, width, 44);

    QFont font = view->font();
    font.setPixelSize(16);
    auto *cancel = new Button(QStringLiteral("取消"), bar);
    cancel->setObjectName(QStringLiteral("pickerCancelButton"));
    // These tags are the values that PickerView reports through index() after a tap, so the
    // confirm and cancel constants must stay paired with these buttons.
    cancel->setTag(PickerView::kCancelTag);
    cancel->setTitleFont(font);
    cancel->setTitleColor(QColor(0x66, 0x66, 0x66));
    cancel->setGeometry(0, 0, 70, 44);
    auto *confirm = new Button(QStringLiteral("确定"), bar);
    confirm->setObjectName(QStringLiteral("pickerConfirmButton"));
    confirm->setTag(PickerView::kConfirmTag);
    confirm->setTitleFont(font);
    confirm->setTitleColor(NvAppSkinColor::sharedInstance().buttongroundColor());
    // The confirm button sits flush with the bar's right edge and is as wide as the cancel button
    // on the left.
    confirm->setGeometry(width - 70, 0, 70, 44);
    // The tag is read when the tap happens. With the view as the context object, Qt removes the
    // connection if the view is destroyed.
    for (Button *button : {cancel, confirm})
        QObject::connect(button, &Button::touchUpInside, view,
                         [view, button] { view->pickerViewClickButton(button->tag()); });

    auto *wheel = new PickerWheel(sheet);
    wheel->setObjectName(QStringLiteral("pickerView"));
    wheel->setGeometry(0, 44, width, 156);
    // setOutlets runs after the wheel and sheet are built, so PickerView receives finished
    // children.
    view->setOutlets(wheel, sheet);
    return {view};
}

} // namespace

void registerUiNibs()
{
    // Two views register under their own nibName(), while the rest use literal names that loaders
    // must spell exactly.
    Nib::registerView(PayPasswordView::nibName(), [](QObject *) -> QList<QObject *> { return {new PayPasswordView}; });
    Nib::registerView(QStringLiteral("PickerView"), buildPickerView);
    Nib::registerView(NvTraditionLogTableViewCell::nibName(), [](QObject *) -> QList<QObject *> {
        return {new NvTraditionLogTableViewCell};
    });
    Nib::registerView(QStringLiteral("ConfirmButtonView"), [](QObject *) -> QList<QObject *> {
        return {new ConfirmButtonView};
    });
    Nib::registerView(QStringLiteral("AddSubTableViewCell"), [](QObject *) -> QList<QObject *> {
        return {new AddSubTableViewCell};
    });
    Nib::registerView(QStringLiteral("TextFieldTableViewCell"), [](QObject *) -> QList<QObject *> {
        return {new TextFieldTableViewCell};
    });
    Nib::registerView(QStringLiteral("RightTextFieldTableViewCell"), [](QObject *) -> QList<QObject *> {
        return {new RightTextFieldTableViewCell};
    });
    Nib::registerView(QStringLiteral("DirectionalCell"), [](QObject *) -> QList<QObject *> {
        return {new DirectionalCell};
    });
    Nib::registerView(QStringLiteral("DataDisplayCell"), [](QObject *) -> QList<QObject *> {
        return {new DataDisplayCell};
    });
    Nib::registerView(QStringLiteral("HeaderView"), [](QObject *) -> QList<QObject *> {
        return {new HeaderView};
    });
}
