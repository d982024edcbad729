#include "SetpasswordViewController.h"

#include "AliPayViews.h"
#include "GesturePasswordStore.h"

#include "api/P2PAccountService.h"
#include "api/UserService.h"
#include "core/UIColor_Palette.h"
#include "platform/AppLock.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/NotificationCenter.h"
#include "platform/Painting.h"
#include "platform/Settings.h"

#include <QPainter>
#include <QPointer>

namespace {

SetpasswordViewController::TokenRefresh &refreshHook()
{
    static SetpasswordViewController::TokenRefresh hook;
    return hook;
}

// Without a refresh token the facade completes at once with its
// missing-argument error, so the lock never waits for ever.
void refreshTokens(QObject *context, std::function<void()> finished)
{
    QPointer<QObject> guard(context);
    UserService::refreshTokenResultCallBack(
        [guard, finished = std::move(finished)](const std::optional<DoLoginModel> &model, const NvAppError &error) {
            if (!guard)
                return;
            if (error.isSuccess()) {
                Hud::hide(Hud::By::Lock); // the lock's spinner
                P2PAccountService::saveUserInfoWithModel(model);
            }
            if (finished)
                finished();
        });
}

// The screen's background: white under a gradient from "#e0ab5a" at the
// bottom to "#5687be" (60 %) at the top.
class GradientView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const QList<QColor> colors{Palette::colorFromHexString(QStringLiteral("#e0ab5a"), 1.0),
                                   Palette::colorFromHexString(QStringLiteral("#5687be"), 0.6)};
        p.fillRect(rect(), Painting::linearGradient(rect(), colors, QPointF(0, 1), QPointF(0, 0)));
    }
};

} // namespace

SetpasswordViewController::SetpasswordViewController(QObject *parent)
    : ViewController(parent)
{
}

void SetpasswordViewController::setTokenRefresh(TokenRefresh refresh)
{
    refreshHook() = std::move(refresh);
}

SetpasswordViewController::TokenRefresh SetpasswordViewController::tokenRefresh()
{
    if (const TokenRefresh &hook = refreshHook())
        return hook;
    return &refreshTokens;
}

QWidget *SetpasswordViewController::loadView()
{
    auto *view = new GradientView;
    view->resize(Settings::windowSize());
    return view;
}

void SetpasswordViewController::viewDidLoad()
{
    QWidget *root = view();
    m_grid = new AliPayViews(root->rect(), root);
    bool backShown = true;
    switch (m_gestureType) {
    case Modify:
        m_grid->setGestureModel(AliPayViews::Modify);
        break;
    case Set:
        m_grid->setGestureModel(AliPayViews::Set);
        backShown = false;
        break;
    case Verify:
        m_grid->setGestureModel(AliPayViews::Verify);
        backShown = false;
        break;
    case Clear:
        m_grid->setGestureModel(AliPayViews::Clear);
        break;
    case NoMode:
        m_grid->setGestureModel(4);
        break;
    default:
        break;
    }
    QPointer<SetpasswordViewController> self(this);
    m_grid->setAliPayViewsBlcok([self](int code) {
        if (self)
            self->handleResult(code);
    });

    m_backButton = new Button(QStringLiteral("返回"), root);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setTitleColor(Qt::white);
    m_backButton->setGeometry(0, 0, 64, 64);
    m_backButton->setVisible(backShown);
    m_backButton->raise();
    connect(m_backButton, &Button::touchUpInside, this, &SetpasswordViewController::back);
}

bool SetpasswordViewController::isLockScreen() const
{
    const QWidget *lockView = AppLock::instance().view();
    // view() only loads what isViewLoaded() says is there already.
    return lockView && isViewLoaded() && lockView == const_cast<SetpasswordViewController *>(this)->view();
}

bool SetpasswordViewController::takesProof() const
{
    return isLockScreen() && AppLock::instance().state() != AppLock::State::Proving;
}

void SetpasswordViewController::viewDidLayoutSubviews()
{
    if (m_grid)
        m_grid->setGeometry(view()->rect());
}

void SetpasswordViewController::back()
{
    dismiss(true);
}

void SetpasswordViewController::handleResult(int code)
{
    // A verify screen that proves its unlock, or is only closing, neither
    // renews the tokens again nor counts a pattern drawn meanwhile as a
    // wrong attempt.
    if (m_gestureType == Verify && !takesProof())
        return;
    switch (code) {
    case 0:
        if (m_gestureType == Verify)
            refreshUserToken();
        else
            dismiss(true);
        break;
    case 2:
    case 3:
        if (auto *store = GesturePasswordStore::shared())
            store->forgotPsw();
        NotificationCenter::defaultCenter().post(QStringLiteral("UserLogout"));
        dismiss(true);
        break;
    case 1:
    case 4:
        NotificationCenter::defaultCenter().post(QStringLiteral("UserLogout"));
        dismiss(true);
        break;
    default:
        break;
    }
}

void SetpasswordViewController::refreshUserToken()
{
    if (!takesProof())
        return;
    const AppLock::Proof proof = AppLock::instance().beginProving();
    if (proof == AppLock::Proof::Refused) {
        // Given before the screen asked anew: it proves nothing, and the
        // screen is about to ask again.
        if (m_grid)
            m_grid->verifyAgain();
        return;
    }
    // The lock's own message: it shows over the lock.
    Hud::showSpinner(QStringLiteral("请稍后"), Hud::By::Lock);
    if (proof == AppLock::Proof::OnItsWay)
        return;
    QPointer<SetpasswordViewController> self(this);
    // Success or not, the pattern was right: the screen closes either way and
    // a failed refresh leaves the old tokens (the error shows its own message,
    // once the lock has gone). It closes only while the lock is proving: when
    // the lock fell due again while the refresh was on its way, the screen
    // asks again and waits for a new pattern.
    tokenRefresh()(this, [self] {
        if (self && self->isLockScreen() && AppLock::instance().proofAnswered())
            self->dismiss(true);
    });
}

void SetpasswordViewController::askAgain()
{
    Hud::hide(Hud::By::Lock);
    // What the grid has on its way is cancelled before the new asking starts.
    if (m_grid)
        m_grid->verifyAgain();
    AppLock::instance().ask();
}
