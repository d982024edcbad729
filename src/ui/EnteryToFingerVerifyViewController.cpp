/*
 * Builds the fingerprint entry screen in code and runs the platform fingerprint check whenever the
 * screen is about to appear or the finger button is tapped. The check's answer comes back through
 * a callback that is moved onto the main queue. There deliver() turns success or the error code
 * into at most one delegate hook. Texts and images other than the drawn fingerprint are left for
 * the delegate to set in updateUI().
 */
#include "EnteryToFingerVerifyViewController.h"

#include "platform/Biometrics.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/MainQueue.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace {

// A simple fingerprint mark: nested arcs.
QPixmap fingerprintImage(int side, const QColor &color)
{
    // Draws rings every 6 px out to half the side, each as an upper arc from 20 to 160 degrees and
    // a lower one from 200 to 300 degrees; at side 64 that gives radii 6 to 30, five rings,
    // centred 4 px below the middle.
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(side / 2.0, side / 2.0 + 4);
    for (int r = 6; r < side / 2; r += 6) {
        const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
        p.drawArc(box, 20 * 16, 140 * 16);
        p.drawArc(box, 200 * 16, 100 * 16);
    }
    return pm;
}

QLabel *makeLabel(const QString &name, QWidget *parent, const QRect &frame)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(frame);
    return l;
}

} // namespace

EnteryToFingerVerifyViewController::EnteryToFingerVerifyViewController(QObject *parent)
    : ViewController(parent)
{
}

void EnteryToFingerVerifyViewController::viewDidLoad()
{
    QWidget *root = view();
    // Before the view has a size the layout assumes 375 x 667, so the fixed offsets below stay on
    // screen.
    const int w = root->width() > 0 ? root->width() : 375;
    const int h = root->height() > 0 ? root->height() : 667;
    m_avatar = makeLabel(QStringLiteral("avatar"), root, QRect((w - 80) / 2, 100, 80, 80));
    m_loginName = makeLabel(QStringLiteral("loginName"), root, QRect(0, 190, w, 24));
    m_prompt = makeLabel(QStringLiteral("prompt"), root, QRect(0, 220, w, 24));
    m_fingerImage = new Button(root);
    m_fingerImage->setObjectName(QStringLiteral("fingerImage"));
    m_fingerImage->setImage(fingerprintImage(64, QColor(0x56, 0x87, 0xbe)));
    // The 80 px button ends at h / 2 + 60, so the caption at h / 2 + 66 sits 6 px under it.
    m_fingerImage->setGeometry((w - 80) / 2, h / 2 - 20, 80, 80);
    m_imageLabel = makeLabel(QStringLiteral("imageLabel"), root, QRect(0, h / 2 + 66, w, 24));
    m_otherButton = new Button(root);
    m_otherButton->setObjectName(QStringLiteral("otherButton"));
    m_otherButton->setTitleColor(QColor(0x56, 0x87, 0xbe));
    m_otherButton->setGeometry(0, h - 70, w, 44);
    connect(m_fingerImage, &Button::touchUpInside, this, &EnteryToFingerVerifyViewController::fingerVerifyAction);
    connect(m_otherButton, &Button::touchUpInside, this, [this] { otherAccount(m_otherButton); });
    // Called last so the delegate finds every view already created; a delegate set after loading
    // never gets this call.
    if (m_delegate)
        m_delegate->updateUI(this);
}

void EnteryToFingerVerifyViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    verify();
}

void EnteryToFingerVerifyViewController::fingerVerifyAction()
{
    verify();
}

void EnteryToFingerVerifyViewController::otherAccount(QAbstractButton *button)
{
    if (m_delegate)
        m_delegate->bottomButtonClick(button, this);
}

void EnteryToFingerVerifyViewController::verify()
{
    // The platform check shows no password fallback (its fallback title is empty).
    const QString reason = Bundle::localizedString(QStringLiteral("请使用home键验证指纹"));
    QPointer<EnteryToFingerVerifyViewController> self(this);
    // Both the outer callback and the queued call check the guard, so an answer arriving after the
    // screen is destroyed is dropped.
    Biometrics::evaluate(reason, this, [self](bool success, int error) {
        if (!self)
            return;
        MainQueue::after(0, self, [self, success, error] {
            if (self)
                self->deliver(success, error);
        });
    });
}

void EnteryToFingerVerifyViewController::deliver(bool success, int error)
{
    if (!m_delegate)
        return;
    if (success) {
        m_delegate->FingerVerifySucces(this);
        return;
    }
    // Error codes not listed here reach no hook.
    switch (error) {
    case Biometrics::UserFallback: m_delegate->FingerVerifyEnterPassword(this); break;
    case Biometrics::UserCancel: m_delegate->FingerVerifyCancel(this); break;
    case Biometrics::PasscodeNotSet: m_delegate->FingerVerifyPasscodeNotSet(this); break;
    case Biometrics::SystemCancel: m_delegate->FingerVerifySystemCancel(this); break;
    case Biometrics::NotAvailable: m_delegate->FingerVerifyTouchIDNotAvailable(this); break;
    case Biometrics::NotEnrolled: m_delegate->FingerVerifyTouchIDNotEnrolled(this); break;
    case Biometrics::AuthenticationFailed: m_delegate->FingerVerifyFail(this); break;
    default: break;
    }
}
