/*
 * Builds a pay-password form onto a screen's view: one image and password field per row, a reveal
 * toggle in one chosen row, a hint and a submit button. The form is a child object of the screen,
 * and all of its fields share one delegate. The button state follows the m_active predicate except
 * while a request is running. Submitting shows a spinner; a successful answer shows its message
 * and pops the screen.
 */
#include "PayPasswordForm.h"

#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "platform/ViewController.h"
#include "ui/NvHudView.h"

#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QVBoxLayout>

PayPasswordForm::PayPasswordForm(ViewController *screen, const std::vector<Row> &rows, int toggleRow,
                                 const QString &hint, const char *submitName)
    : QObject(screen), m_screen(screen)
{
    QWidget *root = screen->view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, NvAppSkinColor::sharedInstance().backgroundColor());
    root->setPalette(palette);

    m_toggle = PayPasswordFormLook::revealButton(root);
    m_toggle->setObjectName(QStringLiteral("signupBtn"));
    m_submit = new Button(QStringLiteral("确定"), root);
    m_submit->setObjectName(QLatin1String(submitName));

    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(15, 20, 15, 0);
    layout->setSpacing(12);
    // If toggleRow matches no index, no row receives the toggle, although the toggle is still
    // created.
    for (int i = 0; i < int(rows.size()); ++i) {
        auto *image = new ImageView;
        image->setObjectName(QLatin1String(rows[i].imageName));
        image->setImage(PayPasswordFormLook::tintedRowImage());
        auto *field = new TextField;
        field->setObjectName(QLatin1String(rows[i].fieldName));
        PayPasswordFormLook::stylePasswordField(field, rows[i].placeholder);
        // Every field filters and updates the button: a field typed last must
        // still bring the button to life.
        field->setDelegate(&m_delegate);
        layout->addWidget(PayPasswordFormLook::row(root, image, field, i == toggleRow ? m_toggle : nullptr));
        m_images.push_back(image);
        m_fields.push_back(field);
    }
    auto *hintLabel = new QLabel(hint, root);
    hintLabel->setObjectName(QStringLiteral("hintLabel"));
    QPalette hintPalette = hintLabel->palette();
    hintPalette.setColor(QPalette::WindowText, NvAppSkinColor::sharedInstance().tipFontColor());
    hintLabel->setPalette(hintPalette);
    layout->addWidget(hintLabel);
    layout->addSpacing(10);
    layout->addWidget(m_submit);
    layout->addStretch();

    PayPasswordFormLook::styleSubmitButton(m_submit);
    defaultSureBtn();
}

void PayPasswordForm::updateButton()
{
    // While a request runs, the button stays disabled whatever the fields hold.
    if (m_requesting)
        return;
    // Without a predicate, the button stays in its default look.
    if (m_active && m_active())
        activeSureBtn();
    else
        defaultSureBtn();
}

void PayPasswordForm::toggleReveal()
{
    m_toggle->setSelected(!m_toggle->isSelected());
    // Only fields in m_revealed switch; a selected toggle shows them in plain text.
    for (TextField *field : std::as_const(m_revealed))
        field->setSecureTextEntry(!m_toggle->isSelected());
}

void PayPasswordForm::defaultSureBtn() { PayPasswordFormLook::defaultSureBtn(m_submit); }

void PayPasswordForm::activeSureBtn() { PayPasswordFormLook::activeSureBtn(m_submit); }

void PayPasswordForm::submit(const QString &problem, const std::function<void(Done)> &send)
{
    // A nonempty problem is shown and nothing is sent.
    if (!problem.isEmpty()) {
        NvHudView::showErrorWithText(problem);
        return;
    }
    m_requesting = true;
    m_submit->setEnabled(false);
    Hud::showSpinner(QStringLiteral("处理中"));
    QPointer<PayPasswordForm> self(this);
    // The callback checks the guarded pointer, so an answer arriving after the form is gone is
    // ignored.
    send([self](bool ok, const QString &message) {
        if (!self)
            return;
        // The flag is cleared before updateButton runs, otherwise the button could never come
        // back.
        self->m_requesting = false;
        self->updateButton();
        // On failure the screen stays open with the fields as typed.
        if (!ok)
            return;
        Hud::showSuccess(message);
        // Pops only when the screen sits in a navigation controller.
        if (NavigationController *navigation = self->m_screen->navigationController())
            navigation->pop(true);
    });
}
