/*
 * Builds the detail screen's bottom bar from two Buttons: a 60-wide calculator on the left and the
 * invest button over the rest. It maps product, user and claim status codes onto the invest
 * button's title, enabled state and colour. Every status setter first calls takeFirstStatus, which
 * restores the theme colour only when leaving the unknown look. User status 6 runs a count-down
 * whose ticks recompute the time left from a stored deadline and switch to status 4 once that
 * deadline is past. Taps go to the delegate, carrying the last user status.
 */
#include "InvestBtnStatusView.h"

#include "core/NvAppSkinColor.h"
#include "core/UIImage_Tint.h"
#include "platform/Button.h"
#include "platform/MainQueue.h"
#include "ui/UiImage.h"

#include <QResizeEvent>

#include <cmath>

namespace {

constexpr int kCalculatorWidth = 60;

// The icon is re-tinted from the named image on every call, so each change of activity gets a
// fresh pixmap.
QPixmap calculatorImage(const QColor &tint)
{
    const QImage tinted = Tint::imageWithTintColor(UiImage::named(QStringLiteral("details_calculator")), tint);
    return QPixmap::fromImage(tinted);
}

} // namespace

InvestBtnStatusView::InvestBtnStatusView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("investStatusView"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#investStatusView { background: white; }"));

    m_calculatButton = new Button(this);
    m_calculatButton->setObjectName(QStringLiteral("calculatButton"));
    m_calculatButton->setBackgroundColor(Qt::white);
    m_calculatButton->setImage(calculatorImage(lightGrayColor()));
    m_calculatButton->setAlpha(0.9);
    connect(m_calculatButton, &Button::touchUpInside, this, &InvestBtnStatusView::CalcuClick);

    m_investButton = new Button(this);
    m_investButton->setObjectName(QStringLiteral("InvestBntStatus"));
    QFont font = m_investButton->font();
    font.setPixelSize(17);
    m_investButton->setFont(font);
    m_investButton->setTitleColor(Qt::white);
    m_investButton->setBackgroundColor(NvAppSkinColor::sharedInstance().buttongroundColor());
    // Nothing can be bought, nor named, before the first status arrives.
    showUnknown();
    connect(m_investButton, &Button::touchUpInside, this, &InvestBtnStatusView::StatusBtnClick);

    setCalculatorActive(false);
}

InvestBtnStatusView::~InvestBtnStatusView() = default;

// Two thirds on each channel, about 170 of 255.
QColor InvestBtnStatusView::lightGrayColor() { return QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3); }

void InvestBtnStatusView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_calculatButton->setGeometry(0, 0, kCalculatorWidth, height());
    // For a 375-wide bar, the invest button gets 315.
    m_investButton->setGeometry(kCalculatorWidth, 0, width() - kCalculatorWidth, height());
}

void InvestBtnStatusView::setCalculatorActive(bool active)
{
    m_calculatorActive = active;
    m_calculatButton->setImage(
        calculatorImage(active ? NvAppSkinColor::sharedInstance().auxiliaryColor() : lightGrayColor()));
    m_calculatButton->setEnabled(active);
}

void InvestBtnStatusView::setBackgroundGrey() { m_investButton->setBackgroundColor(lightGrayColor()); }

QString InvestBtnStatusView::unknownTitle() { return QStringLiteral("加载中…"); }

void InvestBtnStatusView::showUnknown()
{
    m_statusKnown = false;
    m_investButton->setEnabled(false);
    m_investButton->setTitle(unknownTitle());
    setBackgroundGrey();
}

bool InvestBtnStatusView::takeFirstStatus()
{
    if (m_statusKnown)
        return false;
    // The bar as the theme draws it, under whatever the status sets; a status
    // that names nothing leaves no "加载中…" behind.
    m_statusKnown = true;
    m_investButton->setBackgroundColor(NvAppSkinColor::sharedInstance().buttongroundColor());
    // Only the placeholder is cleared; a title set in any other way stays.
    if (m_investButton->title() == unknownTitle())
        m_investButton->setTitle(QString());
    return true;
}

void InvestBtnStatusView::setProductHasFullstatus(qint64 status)
{
    // A count-down left over from an earlier load must not reopen a full product.
    stopCountDown();
    const bool first = takeFirstStatus();
    m_productStatus = status;
    // Disabled for every code here; only -2 and 11 also pass the Disabled state with their title.
    m_investButton->setEnabled(false);
    QString title;
    int state = Button::Normal;
    switch (status) {
    case -2: title = QStringLiteral("撤回处理中"); state = Button::Disabled; break;
    case -1: title = QStringLiteral("用户撤回"); break;
    case 0: title = QStringLiteral("等待初审"); break;
    case 1: title = QStringLiteral("满标待审"); break;
    case 2: title = QStringLiteral("初审未通过"); break;
    case 3: title = QStringLiteral("复审通过"); break;
    case 4: title = QStringLiteral("复审未通过"); break;
    case 5: title = QStringLiteral("管理员撤回"); break;
    case 6: title = QStringLiteral("还款中"); break;
    case 7: title = QStringLiteral("部分还款"); break;
    case 8: title = QStringLiteral("还款成功"); break;
    case 9: title = QStringLiteral("登记成功"); break;
    case 11: title = QStringLiteral("募集中"); state = Button::Disabled; break;
    // 49 and 59 show the same titles as 4 and 5.
    case 49: title = QStringLiteral("复审未通过"); break;
    case 59: title = QStringLiteral("管理员撤回"); break;
    default:
        // 10 and unknown codes keep title and colour; a bar that had neither
        // yet keeps the look of one that takes no taps.
        if (first)
            setBackgroundGrey();
        return;
    }
    m_investButton->setTitle(title, state);
    setBackgroundGrey();
}

void InvestBtnStatusView::setUserStatus(qint64 status)
{
    // Status 6 skips this, since needCountDown stops any running count-down itself.
    if (status != 6)
        stopCountDown();
    const bool first = takeFirstStatus();
    m_userStatus = status;
    switch (status) {
    // 1 to 3 change only the title; the enabled state and colour stay as they were.
    case 1: m_investButton->setTitle(QStringLiteral("未登录")); break;
    case 2: m_investButton->setTitle(QStringLiteral("未绑卡")); break;
    case 3: m_investButton->setTitle(QStringLiteral("去认证")); break;
    case 4:
        // The only user status that enables the button.
        m_investButton->setTitle(QStringLiteral("立即投资"));
        m_investButton->setEnabled(true);
        break;
    case 5:
        m_investButton->setTitle(QStringLiteral("已售罄"));
        setBackgroundGrey();
        break;
    case 6: needCountDown(); break;
    case 7:
        m_investButton->setTitle(QStringLiteral("只有新手可投"));
        m_investButton->setEnabled(false);
        setBackgroundGrey();
        break;
    case 59:
        m_investButton->setTitle(QStringLiteral("已撤回"));
        m_investButton->setEnabled(false);
        setBackgroundGrey();
        break;
    default:
        if (first)
            setBackgroundGrey();
        break;
    }
}

void InvestBtnStatusView::setBondStatus(qint64 status)
{
    stopCountDown();
    const bool first = takeFirstStatus();
    // Codes other than 0 and 1 change nothing, except that a first status turns the colour grey.
    if (status == 0) {
        m_investButton->setTitle(QStringLiteral("立即受让"));
        m_investButton->setEnabled(true);
    } else if (status == 1) {
        m_investButton->setTitle(QStringLiteral("转让完成"));
        m_investButton->setEnabled(false);
        setBackgroundGrey();
    } else if (first) {
        setBackgroundGrey();
    }
}

void InvestBtnStatusView::setUnavailable()
{
    stopCountDown();
    showUnknown();
}

bool InvestBtnStatusView::isCountingDown() const { return m_countTimer && m_countTimer->isActive(); }

void InvestBtnStatusView::needCountDown()
{
    stopCountDown();
    // The deadline comes from remainTime(), so setRemainTime must precede setUserStatus(6); 90
    // seconds left gives now + 90000 ms.
    m_deadlineMs = Clock::currentMSecsSinceEpoch() + m_remainTime * 1000;
    m_countTimer = new RepeatingTimer(this);
    m_countTimer->start(1.0, [this] { startCountDown(); });
    // The time left at once, not a second later: until the first tick the
    // button would otherwise be blank, or still offer what it offered before.
    startCountDown();
}

void InvestBtnStatusView::stopCountDown()
{
    if (!m_countTimer)
        return;
    m_countTimer->stop();
    // Deleted later, not now: this runs from inside the timer's own tick via startCountDown, and
    // deleting the timer there would pull it out from under its callback.
    m_countTimer->deleteLater();
    // Cleared at once so isCountingDown() turns false before the deletion happens.
    m_countTimer = nullptr;
}

void InvestBtnStatusView::startCountDown()
{
    // Whole seconds to the opening, from the fixed moment: a late tick shows
    // the true time left instead of falling behind, and a start already past
    // opens the sales at once.
    const qint64 leftMs = m_deadlineMs - Clock::currentMSecsSinceEpoch();
    // Rounded to the nearest second: 1499 ms left shows 1, −400 ms rounds to 0 and still shows
    // "00:00:00", and −600 ms rounds to −1 and opens the sales.
    const qint64 secondsLeft = qint64(std::llround(double(leftMs) / 1000.0));
    // remainTime() never goes below zero, though secondsLeft may.
    m_remainTime = std::max<qint64>(secondsLeft, 0);
    m_investButton->setTitle(countDownText(secondsLeft));
    m_investButton->setEnabled(false);
    if (secondsLeft < 0) {
        stopCountDown();
        // setUserStatus(4) enables the button with its buy title.
        setUserStatus(4);
    }
}

QString InvestBtnStatusView::countDownText(qint64 secondsLeft)
{
    // Zero and negative values give the short form, not a zero count in the long one.
    if (secondsLeft < 1)
        return QStringLiteral("00:00:00");
    // 90061 seconds: 1 day, then the 3661 left gives 1 hour, 1 minute and 1 second, so
    // "1天01时01分01秒".
    const qint64 days = secondsLeft / 86400;
    const qint64 hours = secondsLeft % 86400 / 3600;
    const qint64 minutes = secondsLeft % 3600 / 60;
    const qint64 seconds = secondsLeft % 60;
    return QStringLiteral("%1天%2时%3分%4秒")
        .arg(days)
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

QString InvestBtnStatusView::countDownShow(qint64 n)
{
    if (n < 1)
        return QStringLiteral("00:00:00");
    // n = 1 shows "00:00:00"; n = 61 shows 60 seconds, "0天00时01分00秒".
    return countDownText(n - 1);
}

void InvestBtnStatusView::StatusBtnClick()
{
    // m_userStatus is set only by setUserStatus, so a tap after a product or claim status still
    // carries the last user status, or 0 if none came.
    if (m_delegate)
        m_delegate->InvestViewBtnDidChooseStatus(m_userStatus);
}

void InvestBtnStatusView::CalcuClick()
{
    if (m_delegate)
        m_delegate->InvestViewCalcuDidClick();
}
