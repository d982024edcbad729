/*
 * Supplies the shared pieces of the pay-password forms: one tinted frame picture, rows that lay a
 * field and an optional trailing widget over a background, the field, submit-button and
 * reveal-toggle styles, and a text-field delegate. The delegate filters each edit through
 * PayPasswordInput::accepts and, for every accepted edit or clear, asks its owner to refresh the
 * submit button shortly afterwards, once the field shows the new text.
 */
#include "PayPasswordFormLook.h"

#include "PayPasswordFormModels.h"
#include "platform/MainQueue.h"

#include "core/NvAppSkinColor.h"
#include "core/UIImage_RTTint.h"
#include "platform/Button.h"
#include "platform/TextField.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>

namespace PayPasswordFormLook {

// The picture is built on the first call and kept in a function-local static, so every row shares
// it; a later change of the theme's auxiliary colour does not reach it.
QImage tintedRowImage()
{
    // The frame as the resource draws it: a rounded outline on transparency,
    // so that tinting colours the outline only.
    static const QImage tinted = [] {
        // 345 by 44 points at device pixel ratio 2, that is 690 by 88 pixels, so the outline stays
        // sharp on high-density screens.
        QImage frame(QSize(345, 44) * 2, QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(2);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // Insetting by half the pen width keeps the whole 1-point line inside the image instead of
        // clipping half of it at the edges.
        painter.drawRoundedRect(QRectF(0.5, 0.5, 344, 43), 5, 5);
        painter.end();
        return RTTint::rt_tintedImageWithColor(frame, NvAppSkinColor::sharedInstance().auxiliaryColor());
    }();
    return tinted;
}

QWidget *row(QWidget *parent, QWidget *background, TextField *field, QWidget *trailing)
{
    auto *holder = new QWidget(parent);
    holder->setFixedHeight(44);
    // Background and content both go to cell 0,0, so the content is laid over the background
    // picture rather than beside it.
    auto *grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    background->setParent(holder);
    grid->addWidget(background, 0, 0);
    auto *content = new QWidget(holder);
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(12, 0, trailing ? 6 : 12, 0);
    line->setSpacing(6);
    field->setParent(content);
    // Stretch factor 1 gives the field all the width the trailing widget does not take.
    line->addWidget(field, 1);
    if (trailing) {
        trailing->setParent(content);
        line->addWidget(trailing);
    }
    grid->addWidget(content, 0, 0);
    return holder;
}

void stylePasswordField(TextField *field, const QString &placeholder)
{
    field->setBorderStyle(TextField::BorderStyle::None);
    field->setSecureTextEntry(true);
    field->setClearButtonMode(TextField::ClearButtonMode::WhileEditing);
    field->setPlaceholder(placeholder);
    field->setKeyboardType(TextField::KeyboardType::Ascii);
    field->setFixedHeight(40);
}

void styleSubmitButton(Button *button)
{
    button->setFixedHeight(44);
    button->setCornerRadius(5);
    button->setTitleColor(Qt::white);
    button->setTitleColor(Qt::white, Button::Disabled);
    QFont font = button->font();
    font.setPixelSize(17);
    button->setTitleFont(font);
}

void defaultSureBtn(Button *button)
{
    const QColor &grey = NvAppSkinColor::sharedInstance().buttonDisableGrayColor();
    button->setBackgroundColor(grey);
    // The disabled state gets the same colour as the normal one, so setEnabled only decides
    // whether taps arrive, not how the button looks.
    button->setBackgroundColor(grey, Button::Disabled);
    button->setEnabled(false);
}

void activeSureBtn(Button *button)
{
    const QColor &colour = NvAppSkinColor::sharedInstance().buttongroundColor();
    button->setBackgroundColor(colour);
    // Because the disabled colour is the active one too, disabling the button during a request
    // keeps its active colour.
    button->setBackgroundColor(colour, Button::Disabled);
    button->setEnabled(true);
}

Button *revealButton(QWidget *parent)
{
    auto *button = new Button(parent);
    button->setTitle(QStringLiteral("显示"));
    // The Selected state carries the hide title, so flipping selection swaps 显示 for 隐藏 without
    // setting the titles again.
    button->setTitle(QStringLiteral("隐藏"), Button::Selected);
    button->setTitleColor(NvAppSkinColor::sharedInstance().auxiliaryColor());
    QFont font = button->font();
    font.setPixelSize(14);
    button->setTitleFont(font);
    button->setFixedSize(44, 40);
    return button;
}

} // namespace PayPasswordFormLook

PayPasswordFields::PayPasswordFields(QObject *owner, std::function<void()> update)
    : m_owner(owner), m_update(std::move(update))
{
}

bool PayPasswordFields::shouldChangeCharactersInRange(TextField *field, int location, int length,
                                                      const QString &replacement)
{
    // The field has not applied the edit yet, so the text it would hold is built here; e.g. text
    // "abc", location 1, length 1, replacement "x" gives "axc".
    const QString proposed = field->text().replace(location, length, replacement);
    if (!PayPasswordInput::accepts(proposed, replacement))
        return false;
    // The button is refreshed only for accepted edits; a refused edit leaves the text, and so the
    // button's state, unchanged.
    scheduleUpdate();
    return true;
}

bool PayPasswordFields::shouldClear(TextField *)
{
    // The clear button empties the field, so the submit button has to be judged again.
    scheduleUpdate();
    return true;
}

void PayPasswordFields::scheduleUpdate()
{
    // Nothing is scheduled once the owner is gone. The lambda copies the update function instead
    // of capturing this delegate, and the short delay lets the field apply the edit before the
    // update reads it.
    if (m_owner)
        MainQueue::after(0.01, m_owner, [update = m_update] { update(); });
}
