/*
 * Builds the change-login-password screen: three secure fields on tinted rounded frames, show/hide
 * buttons on the two new-password rows, and a confirm button. Every accepted edit or clear
 * schedules updateButton, which asks the view model whether the fields allow submission and
 * switches the button between a grey look that lets taps fall through and an active look.
 * Submission validates through the view model, disables the button and shows a spinner during the
 * request, then pops the screen on success.
 */
#include "ResetLoginPassVC.h"

#include "ResetLoginPassViewModel.h"
#include "core/NvAppSkinColor.h"
#include "core/UIImage_RTTint.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The rounded frame drawn behind each field. One white picture is tinted
// with the theme's auxiliary colour, as the form's artwork always was.
class FieldBackground : public QWidget
{
public:
    explicit FieldBackground(QWidget *parent) : QWidget(parent)
    {
        // The tinted picture is a function-local static, made once and shared by every frame; a
        // later theme change does not reach it.
        static const QImage tinted = RTTint::rt_tintedImageWithColor(frameImage(), NvAppSkinColor::sharedInstance().auxiliaryColor());
        m_image = tinted;
        setFixedHeight(44);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Stretch the frame's middle only, so its corners keep their shape.
        QPainter p(this);
        // Nine-slice drawing without the middle: the 8-pixel corners are copied unscaled and the
        // edges are stretched between them, leaving the centre transparent. For a 345 by 44
        // widget, the top edge stretches the source's middle 8 of its 24 pixels to 329, and the
        // side edges stretch 8 pixels to 28.
        const int c = kCorner, w = width(), h = height(), iw = m_image.width(), ih = m_image.height();
        p.drawImage(QRect(0, 0, c, c), m_image, QRect(0, 0, c, c));
        p.drawImage(QRect(w - c, 0, c, c), m_image, QRect(iw - c, 0, c, c));
        p.drawImage(QRect(0, h - c, c, c), m_image, QRect(0, ih - c, c, c));
        p.drawImage(QRect(w - c, h - c, c, c), m_image, QRect(iw - c, ih - c, c, c));
        p.drawImage(QRect(c, 0, w - 2 * c, c), m_image, QRect(c, 0, iw - 2 * c, c));
        p.drawImage(QRect(c, h - c, w - 2 * c, c), m_image, QRect(c, ih - c, iw - 2 * c, c));
        p.drawImage(QRect(0, c, c, h - 2 * c), m_image, QRect(0, c, c, ih - 2 * c));
        p.drawImage(QRect(w - c, c, c, h - 2 * c), m_image, QRect(iw - c, c, c, ih - 2 * c));
    }

private:
    static constexpr int kCorner = 8;
    static QImage frameImage()
    {
        // 24 by 24 pixels, three corners wide, so each corner, each edge and the centre slice is 8
        // pixels.
        QImage image(3 * kCorner, 3 * kCorner, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 1));
        // Inset by half a pixel so that the 1-pixel line lies wholly inside the image.
        p.drawRoundedRect(QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        return image;
    }
    QImage m_image;
};

} // namespace

ResetLoginPassVC::ResetLoginPassVC(QObject *parent) : NVRootViewController(parent) {}

void ResetLoginPassVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    QWidget *root = view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Qt::white);
    root->setPalette(palette);

    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(15, 25, 15, 0);
    layout->setSpacing(15);

    // One row: the tinted frame with the field (and its show button) inside.
    auto makeRow = [&](const char *imageName, const char *fieldName, const QString &placeholder, TextField **field,
                       QWidget **image, Button **eye, const char *eyeName) {
        // The lambda fills the caller's out-pointers; only the rows given an eye pointer get a
        // show button, and a null eye skips it.
        auto *frame = new FieldBackground(root);
        frame->setObjectName(QLatin1String(imageName));
        auto *row = new QHBoxLayout(frame);
        row->setContentsMargins(12, 0, 6, 0);
        auto *edit = new TextField(frame);
        edit->setObjectName(QLatin1String(fieldName));
        edit->setPlaceholder(placeholder);
        edit->setBorderStyle(TextField::BorderStyle::None);
        edit->setSecureTextEntry(true);
        edit->setClearButtonMode(TextField::ClearButtonMode::WhileEditing);
        // This controller is the delegate of each field, so every edit passes through
        // shouldChangeCharactersInRange below.
        edit->setDelegate(this);
        row->addWidget(edit);
        if (eye) {
            auto *button = new Button(QStringLiteral("显示"), frame);
            button->setObjectName(QLatin1String(eyeName));
            button->setTitle(QStringLiteral("隐藏"), Button::Selected);
            button->setTitleColor(NvAppSkinColor::sharedInstance().auxiliaryColor());
            button->setFixedWidth(44);
            row->addWidget(button);
            *eye = button;
        }
        layout->addWidget(frame);
        *field = edit;
        *image = frame;
    };
    // Rows appear in the order old, new, confirmation; secondPassFiled holds the new password and
    // firstPassWordFiled its repetition, so signupBtn reveals the new one and secondSignupBtn the
    // repetition.
    makeRow("oldPassFiledImg", "oldPassFiled", QStringLiteral("请输入旧登录密码"), &m_oldPassFiled, &m_oldPassFiledImg,
            nullptr, nullptr);
    makeRow("secondPassFiledImg", "secondPassFiled", QStringLiteral("请输入新登录密码"), &m_secondPassFiled,
            &m_secondPassFiledImg, &m_signupBtn, "signupBtn");
    makeRow("firstPassFiledImg", "firstPassWordFiled", QStringLiteral("请再次输入新登录密码"), &m_firstPassWordFiled,
            &m_firstPassFiledImg, &m_secondSignupBtn, "secondSignupBtn");

    m_resetBtn = new Button(QStringLiteral("确定"), root);
    m_resetBtn->setObjectName(QStringLiteral("resetBtn"));
    m_resetBtn->setFixedHeight(44);
    m_resetBtn->setTitleColor(Qt::white);
    m_resetBtn->setCornerRadius(5);
    layout->addSpacing(10);
    layout->addWidget(m_resetBtn);
    layout->addStretch();

    // The default look takes no taps.
    connect(m_resetBtn, &Button::touchUpInside, this, [this] {
        // The transparent-for-mouse attribute already lets taps pass through in the default look;
        // m_active checks the state again before submitting.
        if (m_active)
            submited();
    });
    connect(m_signupBtn, &Button::touchUpInside, this, &ResetLoginPassVC::signupBtnClick);
    connect(m_secondSignupBtn, &Button::touchUpInside, this, &ResetLoginPassVC::secondSignupBtnClick);

    // Sets the starting grey, tap-through state; the fields start empty.
    defaultSureBtn();
    setTitle(ResetLoginPassViewModel::title());
}

void ResetLoginPassVC::defaultSureBtn()
{
    m_active = false;
    // Taps are made to pass through instead of disabling the button, which leaves setEnabled free
    // for the request in submited.
    m_resetBtn->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_resetBtn->setBackgroundColor(NvAppSkinColor::sharedInstance().buttonDisableGrayColor());
}

void ResetLoginPassVC::activeSureBtn()
{
    m_active = true;
    m_resetBtn->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_resetBtn->setBackgroundColor(NvAppSkinColor::sharedInstance().buttongroundColor());
}

void ResetLoginPassVC::updateButton()
{
    if (ResetLoginPassViewModel::buttonActive(m_oldPassFiled->text(), m_secondPassFiled->text(),
                                              m_firstPassWordFiled->text()))
        activeSureBtn();
    else
        defaultSureBtn();
}

void ResetLoginPassVC::scheduleButtonUpdate()
{
    // The QPointer turns a delayed call after the screen is gone into nothing; the delay lets the
    // field apply the accepted edit first, so updateButton reads the new text.
    QPointer<ResetLoginPassVC> self(this);
    MainQueue::after(ResetLoginPassViewModel::kButtonUpdateDelay, this, [self] {
        if (self)
            self->updateButton();
    });
}

bool ResetLoginPassVC::shouldChangeCharactersInRange(TextField *field, int location, int length,
                                                     const QString &replacement)
{
    // The text as it would read after the edit; the view model judges it together with the
    // replacement.
    const QString proposed = field->text().replace(location, length, replacement);
    if (!ResetLoginPassViewModel::shouldChange(proposed, replacement))
        return false;
    scheduleButtonUpdate();
    return true;
}

bool ResetLoginPassVC::shouldClear(TextField *)
{
    // Clearing empties a field, so the button must be judged again.
    scheduleButtonUpdate();
    return true;
}

void ResetLoginPassVC::signupBtnClick()
{
    // Selection and secure entry flip together, so the title 隐藏 shows exactly while the characters
    // are visible.
    m_signupBtn->setSelected(!m_signupBtn->isSelected());
    m_secondPassFiled->setSecureTextEntry(!m_secondPassFiled->isSecureTextEntry());
}

void ResetLoginPassVC::secondSignupBtnClick()
{
    m_secondSignupBtn->setSelected(!m_secondSignupBtn->isSelected());
    m_firstPassWordFiled->setSecureTextEntry(!m_firstPassWordFiled->isSecureTextEntry());
}

void ResetLoginPassVC::submited()
{
    // The new password is read from secondPassFiled; the confirmation only takes part in
    // validation.
    const QString oldPassword = m_oldPassFiled->text();
    const QString newPassword = m_secondPassFiled->text();
    const QString problem =
        ResetLoginPassViewModel::validationMessage(oldPassword, newPassword, m_firstPassWordFiled->text());
    if (!problem.isEmpty()) {
        Hud::showError(problem);
        return;
    }
    // Disabled during the request so a second tap cannot send another; m_active stays true, so the
    // button keeps its active look.
    m_resetBtn->setEnabled(false);
    Hud::showSpinner(ResetLoginPassViewModel::busyStatus());
    QPointer<ResetLoginPassVC> self(this);
    ResetLoginPassViewModel::resetOldPassword(oldPassword, newPassword, [self](bool ok, const QString &message) {
        if (!self)
            return;
        // The button comes back on either answer; on failure the screen stays and the user can try
        // again.
        self->m_resetBtn->setEnabled(true);
        if (!ok)
            return;
        // Success shows the server's message and leaves the screen.
        Hud::showSuccess(message);
        if (NavigationController *navigation = self->navigationController())
            navigation->pop(true);
    });
}
