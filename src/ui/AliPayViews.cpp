/*
 * Runs the gesture lock: presses and moves add touched points to m_btnArray in order, paintEvent
 * draws the line through them to the finger, and release judges the drawing. A drawing of four
 * points or more becomes a pattern string sent to the store asynchronously, with m_judging as the
 * answer's context. The answer runs the judge of the mode the drawing was made in, updating the
 * message, the shared wrong counter and the preview, and it may schedule a delayed success. New
 * drawings are refused while m_judging or m_waitingForResult is set, and sendResult is the only
 * path to the host.
 */
#include "AliPayViews.h"

#include "AliPayItem.h"
#include "AlipaySubItem.h"
#include "GesturePasswordStore.h"

#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/MainQueue.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace {

const QString kFirstText = QStringLiteral("请滑动设置密码");

Button *makeButton(const QString &title, const QString &name, QWidget *parent)
{
    auto *b = new Button(title, parent);
    b->setObjectName(name);
    b->setTitleColor(Qt::white);
    b->setBackgroundColor(Qt::transparent);
    return b;
}

} // namespace

AliPayViews::AliPayViews(const QRect &frame, QWidget *parent, QSize screenSize)
    : QWidget(parent)
    , m_screen(screenSize.isValid() ? screenSize : Settings::windowSize())
{
    setObjectName(QStringLiteral("AliPayViews"));
    setGeometry(frame);
    const int h = m_screen.height();
    // Example: a height of 700 gives 60-wide points at 250, 550 gives 50 at 200, and 480 gives 50
    // at 150.
    if (h > 600) {
        m_pointSize = 60, m_gridTop = 250, m_ringDiameter = 70, m_previewTop = 80;
    } else {
        m_pointSize = 50, m_gridTop = h > 482 ? 200 : 150, m_ringDiameter = 60, m_previewTop = 50;
    }
    initViews();
}

AliPayViews::~AliPayViews() = default;

void AliPayViews::initViews()
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    const int w = m_screen.width();

    m_subItem = new AlipaySubItem(this);
    m_subItem->setObjectName(QStringLiteral("subItemsss"));
    // The 50-wide preview is centred on the widget's own width, while the label and the buttons
    // span the screen width.
    m_subItem->move((width() - 50) / 2, int(m_previewTop));

    m_label = new QLabel(kFirstText, this);
    m_label->setObjectName(QStringLiteral("tfLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setGeometry(0, int(m_previewTop) + 50, w, 40);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setMessage(kFirstText, Qt::white);

    createPoint_nine();

    m_clearBnt = makeButton(QStringLiteral("重新绘制手势密码"), QStringLiteral("clearBnt"), this);
    m_clearBnt->setGeometry(0, m_screen.height() - 100, w, 60);
    m_clearBnt->hide();
    connect(m_clearBnt, &Button::touchUpInside, this, &AliPayViews::clean);
}

void AliPayViews::createPoint_nine()
{
    const qreal s = m_pointSize;
    // Three points and four equal gaps fill the width. For example, width 375 with side 60 gives
    // gaps of 48.75, so the points sit at x 48.75, 157.5 and 266.25.
    const qreal g = (m_screen.width() - 3 * s) / 4;
    for (int i = 0; i < 9; ++i) {
        const int r = i / 3, c = i % 3;
        const QRectF frame(g * (c + 1) + s * c, m_gridTop + r * (g + s), s, s);
        auto *item = new AliPayItem(frame, m_ringDiameter, this);
        // Tags start at 122, so the tag minus 122 is the grid index 0 to 8 used in the pattern.
        item->setTag(122 + i);
        item->setObjectName(QStringLiteral("point%1").arg(i));
        m_items.append(item);
    }
}

void AliPayViews::setforgotBnt()
{
    // Creates the two buttons at most once, however often verify mode is set.
    if (m_forgotBnt)
        return;
    const int w = m_screen.width(), h = m_screen.height();
    m_forgotBnt = makeButton(QStringLiteral("忘记手势密码"), QStringLiteral("forgotBnt"), this);
    m_forgotBnt->setGeometry(20, h - 100, 120, 60);
    connect(m_forgotBnt, &Button::touchUpInside, this, &AliPayViews::back);
    m_changeUserBnt = makeButton(QStringLiteral("切换用户"), QStringLiteral("changeUserBnt"), this);
    m_changeUserBnt->setGeometry(w - 120, h - 100, 120, 60);
    connect(m_changeUserBnt, &Button::touchUpInside, this, &AliPayViews::changeUser);
    m_forgotBnt->show();
    m_changeUserBnt->show();
}

void AliPayViews::setGestureModel(int mode)
{
    m_gestureModel = mode;
    // First re-applies the current text in white, so Clear and unknown modes keep their text but
    // lose any warning colour.
    setMessage(messageText(), Qt::white);
    switch (mode) {
    case Modify:
        setMessage(QStringLiteral("请输入原始密码"), Qt::white);
        break;
    case Set:
        setMessage(kFirstText, Qt::white);
        break;
    case Verify:
        setMessage(QStringLiteral("验证密码"), Qt::white);
        setforgotBnt();
        break;
    case Clear:
        if (auto *store = GesturePasswordStore::shared())
            store->forgotPsw();
        break;
    default:
        break;
    }
}

QString AliPayViews::messageText() const
{
    return m_label->text();
}

QColor AliPayViews::messageColor() const
{
    return m_label->palette().color(QPalette::WindowText);
}

void AliPayViews::setMessage(const QString &text, const QColor &color)
{
    m_label->setText(text);
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, color);
    m_label->setPalette(pal);
}

// ---- attempt counter ----

int AliPayViews::wrongCounter()
{
    // A decimal text; anything without leading digits reads as 0.
    return int(UserDefaults::standard().integerForKey(QString::fromLatin1(kWrongCounterKey)));
}

void AliPayViews::setWrongCounter(int value)
{
    UserDefaults::standard().setValue(QString::fromLatin1(kWrongCounterKey), QString::number(value));
}

// ---- touches ----

void AliPayViews::mousePressEvent(QMouseEvent *event)
{
    // Presses are refused while a drawing is being judged or a success is pending, so no second
    // pattern can start.
    if (event->button() != Qt::LeftButton || m_waitingForResult || m_judging) {
        event->ignore();
        return;
    }
    m_tracking = true;
    // The press itself can pick the first point.
    touchLocation(event->position());
    isContainItem(event->position());
}

void AliPayViews::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_tracking)
        return;
    touchLocation(event->position());
    isContainItem(event->position());
    touchMove_triangleAction();
    update();
}

void AliPayViews::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    m_tracking = false;
    touchEndAction();
    update();
}

void AliPayViews::hideEvent(QHideEvent *event)
{
    // Hiding drops a half-drawn pattern without judging it.
    touchesCancelled();
    QWidget::hideEvent(event);
}

bool AliPayViews::event(QEvent *event)
{
    // The system took the touch away (a prompt came up, the window lost focus).
    if (event->type() == QEvent::TouchCancel
        || (event->type() == QEvent::WindowDeactivate && m_tracking))
        touchesCancelled();
    return QWidget::event(event);
}

void AliPayViews::touchesCancelled()
{
    // There is nothing to undo when no drawing is in progress and no points are chosen.
    if (!m_tracking && m_btnArray.isEmpty())
        return;
    m_tracking = false;
    resetPoints();
    update();
}

void AliPayViews::touchLocation(const QPointF &location)
{
    m_movePoint = location;
}

void AliPayViews::isContainItem(const QPointF &location)
{
    for (AliPayItem *item : std::as_const(m_items)) {
        // A point joins only once per drawing. The hit test uses the turned bounding box, which is
        // larger for a point whose arrow has turned diagonally.
        if (item->frame().contains(location) && !item->isSelect()) {
            m_btnArray.append(item);
            item->setIsSelect(true);
            item->setModel(AliPayItem::Selected);
        }
    }
}

void AliPayViews::touchMove_triangleAction()
{
    // The arrow goes on the point before the newest and points at the newest; with fewer than two
    // points there is no segment.
    if (m_btnArray.size() < 2)
        return;
    AliPayItem *from = m_btnArray.at(m_btnArray.size() - 2);
    AliPayItem *to = m_btnArray.last();
    from->judegeDirectionActionx1(from->center().x(), from->center().y(), to->center().x(), to->center().y(), false);
}

void AliPayViews::touchEndAction()
{
    // A drawing that is too short only shows the message. In both cases the points reset right
    // after the pattern is handed off.
    if (judgeFormat())
        setPswMethod(getResultPwd());
    resetPoints();
}

void AliPayViews::resetPoints()
{
    m_btnArray.clear();
    for (AliPayItem *item : std::as_const(m_items)) {
        item->setIsSelect(false);
        item->setModel(AliPayItem::Normal);
        // Hides each arrow but leaves its angle, so frame() keeps the turned box.
        item->judegeDirectionActionx1(0, 0, 0, 0, true);
    }
}

QString AliPayViews::getResultPwd() const
{
    QString result;
    for (const AliPayItem *item : m_btnArray)
        result += QLatin1Char('A') + QString::number(item->tag() - 122);
    return result;
}

bool AliPayViews::judgeFormat()
{
    if (m_btnArray.size() >= 4)
        return true;
    setMessage(QStringLiteral("请至少设置4个点"), warningColor());
    shake(m_label);
    return false;
}

void AliPayViews::shake(QWidget *view)
{
    if (!view)
        return;
    ++m_shakeCount;
    const QPoint origin = view->pos();
    QPointer<QWidget> target(view);
    // Two auto-reversed swings of 0.06 s from +8 to -8 around the origin.
    Animation::run(view, 0.24, [target, origin](double p) {
        if (!target)
            return;
        // Example: at p 0.25 the phase is 0.5, there is 1 and eased is 1, so the offset is -8. At
        // p 0 and 0.5 the offset is +8.
        const double phase = std::fmod(p * 2.0, 1.0);          // one swing there and back
        const double there = phase < 0.5 ? phase * 2 : 2 - phase * 2; // 0..1..0
        const double eased = 0.5 - 0.5 * std::cos(M_PI * there);
        target->move(origin + QPoint(int(std::lround(8 - 16 * eased)), 0));
    }, [target, origin] {
        if (target)
            target->move(origin);
    });
}

void AliPayViews::paintEvent(QPaintEvent *)
{
    if (m_btnArray.isEmpty())
        return;
    QPainterPath path;
    path.moveTo(m_btnArray.first()->center());
    for (int i = 1; i < m_btnArray.size(); ++i)
        path.lineTo(m_btnArray.at(i)->center());
    // The live segment to the finger is skipped when either coordinate is exactly 0.
    if (m_movePoint.x() != 0 && m_movePoint.y() != 0)
        path.lineTo(m_movePoint);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// ---- pattern logic ----

void AliPayViews::setPswMethod(const QString &pattern)
{
    GesturePasswordStore *store = GesturePasswordStore::shared();
    // A second call while one drawing is being judged or a success is pending is ignored.
    if (!store || m_waitingForResult || m_judging)
        return;
    // The store answers when its hash is done, which may be a while: until
    // then the window goes on, this drawing is the one being judged, and the
    // answer goes to this judging only (dropped when the view, a redraw or a
    // button ends it first).
    m_judging = new QObject(this);
    store->isFirstInputAsync(pattern, m_judging, [this, pattern](bool first) {
        // A first entry is not judged: the grid asks for the repeat, shows the redraw button and
        // lights the preview in white.
        if (first) {
            endJudging();
            m_clearBnt->show();
            setMessage(QStringLiteral("请再次滑动确认密码"), Qt::white);
            m_subItem->resultArr(pattern.split(QLatin1Char('A')), Qt::white);
            return;
        }
        judge(pattern);
    });
}

void AliPayViews::judge(const QString &pattern)
{
    // One judge acts, the one of the mode the drawing was made in (a modify
    // that moves on to set mode is not judged again as a set drawing).
    GesturePasswordStore *store = GesturePasswordStore::shared();
    const int mode = m_gestureModel;
    // Clear mode, or no store, only lights the preview in white.
    if (!store || (mode != Set && mode != Modify && mode != Verify)) {
        endJudging();
        m_subItem->resultArr(pattern.split(QLatin1Char('A')), Qt::white);
        return;
    }
    auto answered = [this, pattern, mode](bool right) {
        endJudging();
        // The judges can send a result that leads the host to delete this view; the guard then
        // skips the preview update.
        QPointer<AliPayViews> self(this);
        QColor color = Qt::white;
        if (mode == Set)
            color = setPwdJudgeAction(color, pattern, right);
        else if (mode == Modify)
            color = alertPwdJudgeAction(color, pattern, right);
        else
            color = validatePwdJudgeAction(color, pattern, right);
        if (self) // the host may have closed the screen on the result
            m_subItem->resultArr(pattern.split(QLatin1Char('A')), color);
    };
    // Set mode uses the second-input check, while modify and verify both use the validation call.
    if (mode == Set)
        store->isSecondInputRightAsync(pattern, m_judging, std::move(answered));
    else
        store->valideInputStrAsync(pattern, m_judging, std::move(answered));
}

void AliPayViews::endJudging()
{
    delete m_judging.data(); // whatever it still waits for is dropped with it
    m_judging = nullptr;
}

QColor AliPayViews::setPwdJudgeAction(const QColor &color, const QString &pattern, bool right)
{
    // If the mode no longer matches, the colour passes through unchanged.
    if (m_gestureModel != Set)
        return color;
    if (right) {
        // A confirmed set refills the counter to the full kAttempts.
        setWrongCounter(kAttempts);
        setMessage(QStringLiteral("设置密码成功"), Qt::white);
        scheduleSuccess(pattern);
        return color;
    }
    setMessage(QStringLiteral("与上次绘制不一致,请重新绘制"), warningColor());
    shake(m_label);
    return warningColor();
}

QColor AliPayViews::alertPwdJudgeAction(const QColor &color, const QString &, bool right)
{
    if (m_gestureModel != Modify)
        return color;
    if (right) {
        if (auto *store = GesturePasswordStore::shared())
            store->clearFirstInput();
        setMessage(QStringLiteral("请输入新密码"), Qt::white);
        // Switches to set mode after clearing the first entry, so the next drawing starts a new
        // password.
        m_gestureModel = Set;
        return color;
    }
    return wrongAttempt(color);
}

QColor AliPayViews::validatePwdJudgeAction(const QColor &color, const QString &pattern, bool right)
{
    if (m_gestureModel != Verify)
        return color;
    if (right) {
        setMessage(QStringLiteral("登录成功"), Qt::white);
        scheduleSuccess(pattern);
        return color;
    }
    return wrongAttempt(color);
}

QColor AliPayViews::wrongAttempt(const QColor &color)
{
    // Example: a counter of 5 becomes 4 and the warning shows 4 chances left. At 1 the counter
    // drops to 0 and the attempts are used up.
    const int n = wrongCounter();
    setWrongCounter(n - 1);
    if (n > 1) {
        setMessage(QStringLiteral("密码输入错误你还有%1次机会").arg(n - 1), warningColor());
        shake(m_label);
        return warningColor();
    }
    // In modify mode the message is set before the result goes out. In the other modes it is set
    // after, and only if the host kept the view alive.
    if (m_gestureModel == Modify) {
        setMessage(QStringLiteral("密码验证失败请重新登陆~~~"), messageColor());
        FailblockAction();
    } else {
        QPointer<AliPayViews> self(this);
        FailblockAction();
        if (self)
            setMessage(QStringLiteral("密码验证失败请重新登录~~~"), messageColor());
        setWrongCounter(kAttempts);
    }
    return color;
}

void AliPayViews::scheduleSuccess(const QString &pattern)
{
    // Drawings made while the success is on its way are not judged: they
    // could otherwise count as wrong attempts or start a second result.
    m_waitingForResult = true;
    // Any earlier pending success is dropped, so only one can fire.
    delete m_pendingSuccess.data();
    m_pendingSuccess = new QObject(this);
    // The success reaches the host 0.8 s later. m_pendingSuccess is the timer's context, which is
    // what cancelPendingSuccess deletes to stop it.
    MainQueue::after(0.8, m_pendingSuccess, [this, pattern] { blockAction(pattern); });
}

void AliPayViews::cancelPendingSuccess()
{
    // A button pressed while a success is on its way is the person's last
    // word: the success neither saves the drawing (which could bring back a
    // pattern the host removes for 忘记手势密码) nor reports after it, and
    // the store lets go of the pattern it kept for that save.
    const bool pending = !m_pendingSuccess.isNull();
    delete m_pendingSuccess.data();
    m_pendingSuccess = nullptr;
    m_waitingForResult = false;
    // The store forgets its match only when a success was actually on its way.
    if (pending) {
        if (auto *store = GesturePasswordStore::shared())
            store->forgetMatch();
    }
}

void AliPayViews::blockAction(const QString &pattern)
{
    m_waitingForResult = false;
    // The timer that runs this still holds the pattern: its context goes later.
    if (m_pendingSuccess)
        m_pendingSuccess->deleteLater();
    m_pendingSuccess = nullptr;
    // The pattern is saved only after the delay, so a cancel within it never reaches this save.
    if (auto *store = GesturePasswordStore::shared())
        store->saveInputPassword(pattern);
    setWrongCounter(kAttempts);
    sendResult(Success);
}

void AliPayViews::FailblockAction()
{
    // The counter is refilled before the host hears of the lockout.
    setWrongCounter(kAttempts);
    sendResult(AttemptsUsedUp);
}

void AliPayViews::verifyAgain()
{
    // Drops the judging and any pending success first, which also lifts the block on new drawings.
    endJudging();
    cancelPendingSuccess();
    m_tracking = false;
    resetPoints();
    setMessage(QStringLiteral("验证密码"), Qt::white);
    update();
}

void AliPayViews::clean()
{
    endJudging();
    cancelPendingSuccess();
    setMessage(kFirstText, Qt::white);
    m_clearBnt->hide();
    // Only the first entry goes: a saved pattern stays until a new one is
    // confirmed, so an abandoned redraw never leaves the app without a lock.
    if (auto *store = GesturePasswordStore::shared())
        store->clearFirstInput();
}

void AliPayViews::back()
{
    endJudging();
    cancelPendingSuccess();
    // The result goes out only after cancelling, so a late success cannot follow it.
    sendResult(Forgotten);
}

void AliPayViews::changeUser()
{
    endJudging();
    cancelPendingSuccess();
    sendResult(SwitchUser);
}

void AliPayViews::sendResult(int code)
{
    if (m_block) {
        auto block = m_block; // the host may replace or drop it while handling
        block(code);
    }
}
