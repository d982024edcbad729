/*
 * Builds and runs a modal pay-password card. The constructor creates every child with the card
 * hidden. initPayPasswordViewNeedShowExtraInfo() puts a dimming layer and the card on the window's
 * overlay layer. dismiss() takes both away and moves the card back under its former parent. The
 * buttons answer only while the dimming layer exists (isUp()); confirm hands the typed password to
 * the delegate once, after the card has gone, and the forgotten-password button does the same
 * without text.
 */
#include "PayPasswordView.h"

#include "core/NSString_FormatNumber.h"
#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/ClickShield.h"
#include "platform/Hud.h"
#include "platform/Settings.h"
#include "platform/TextField.h"
#include "platform/Window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// Card width and the fixed heights of the title strip and button row; layoutCard() places the
// field and buttons upward from the bottom using these.
constexpr int kPayCardWidth = 280;
constexpr int kTitleHeight = 44;
constexpr int kButtonHeight = 44;
constexpr qreal kCornerRadius = 10;

// The right-hand value column of the summary grid; the constructor adds each caption beside it.
QLabel *summaryValue(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QWidget *hairline(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setAttribute(Qt::WA_StyledBackground);
    // The colour is baked into the style sheet when the line is made, so a later skin change does
    // not reach it.
    line->setStyleSheet(QStringLiteral("background: %1;").arg(NvAppSkinColor::sharedInstance().separatorColor().name()));
    return line;
}

} // namespace

PayPasswordView::PayPasswordView(QWidget *parent) : QWidget(parent)
{
    setObjectName(nibName());
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_titleLabel->font();
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    m_separator = hairline(this);

    m_extraInfoView = new QWidget(this);
    m_extraInfoView->setObjectName(QStringLiteral("extraInfoView"));
    auto *grid = new QGridLayout(m_extraInfoView);
    grid->setContentsMargins(20, 0, 20, 0);
    grid->setVerticalSpacing(0);
    m_useRedCouponsAmountLabel = summaryValue(m_extraInfoView, "useRedCouponsAmountLabel");
    m_useExperienceCouponsAmountLabel = summaryValue(m_extraInfoView, "useExperienceCouponsAmountLabel");
    m_useUpRateCouponsAmountLabel = summaryValue(m_extraInfoView, "useUpRateCouponsAmountLabel");
    m_investMoneyLabel = summaryValue(m_extraInfoView, "investMoneyLabel");
    m_payMoneyLabel = summaryValue(m_extraInfoView, "payMoneyLabel");
    // Array order is the grid's top-to-bottom order; the pay amount is last and gets the important
    // colour afterwards.
    const std::pair<QString, QLabel *> rows[] = {
        {QStringLiteral("使用红包"), m_useRedCouponsAmountLabel},
        {QStringLiteral("使用体验券"), m_useExperienceCouponsAmountLabel},
        {QStringLiteral("使用加息券"), m_useUpRateCouponsAmountLabel},
        {QStringLiteral("投资金额"), m_investMoneyLabel},
        {QStringLiteral("支付金额"), m_payMoneyLabel},
    };
    int r = 0;
    for (const auto &[caption, value] : rows) {
        auto *label = new QLabel(caption, m_extraInfoView);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, skin.tipFontColor());
        label->setPalette(palette);
        grid->addWidget(label, r, 0);
        grid->addWidget(value, r, 1);
        ++r;
    }
    QPalette payPalette = m_payMoneyLabel->palette();
    payPalette.setColor(QPalette::WindowText, skin.importantColor());
    m_payMoneyLabel->setPalette(payPalette);

    m_passwordTextField = new TextField(this);
    m_passwordTextField->setObjectName(QStringLiteral("passwordTextField"));
    m_passwordTextField->setSecureTextEntry(true);
    m_passwordTextField->setBorderStyle(TextField::BorderStyle::Line);
    m_passwordTextField->setPlaceholder(QStringLiteral("请输入支付密码"));

    m_forgetPayPwdButton = new Button(QStringLiteral("忘记支付密码?"), this);
    m_forgetPayPwdButton->setObjectName(QStringLiteral("forgetPayPwdButton"));
    m_forgetPayPwdButton->setTitleColor(skin.auxiliaryColor());
    QFont small = m_forgetPayPwdButton->font();
    small.setPixelSize(13);
    m_forgetPayPwdButton->setTitleFont(small);
    // The nib wires this action itself; cancel and confirm come with initTarget().
    connect(m_forgetPayPwdButton, &Button::touchUpInside, this, [this] { forgetPayPwdButton(m_forgetPayPwdButton); });

    m_buttonDivider = hairline(this);
    m_cancelBtn = new Button(QStringLiteral("取消"), this);
    m_cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    m_cancelBtn->setTitleColor(skin.tipFontColor());
    m_sureBtn = new Button(QStringLiteral("确定"), this);
    m_sureBtn->setObjectName(QStringLiteral("sureBtn"));
    m_sureBtn->setTitleColor(Qt::white);
    m_sureBtn->setBackgroundColor(skin.buttongroundColor());

    // Starts at the bare card size, 280 by 150, and hidden; nothing shows until
    // initPayPasswordViewNeedShowExtraInfo().
    resize(kPayCardWidth, 150);
    hide();
}

PayPasswordView::~PayPasswordView()
{
    // The dimming layer is made with no parent, so the card deletes any it still holds; a guarded
    // pointer whose widget is gone reads null, and deleting null does nothing.
    delete m_backView;
}

// Bare card on a 375×667 screen: x = (375-280)/2 = 47, y = (667-150)/2 = 258, 280×150. With the
// summary it sits at a third, y = (667-150)/3 = 172, and is 282 high with the field or 240
// without.
QRect PayPasswordView::frameFor(bool showExtraInfo, bool showInputTextField, const QSize &screen)
{
    const int x = (screen.width() - kPayCardWidth) / 2;
    if (!showExtraInfo)
        return QRect(x, (screen.height() - 150) / 2, kPayCardWidth, 150);
    return QRect(x, (screen.height() - 150) / 3, kPayCardWidth, showInputTextField ? 282 : 240);
}

void PayPasswordView::initPayPasswordViewNeedShowExtraInfo(bool showExtraInfo, bool showInputTextField)
{
    Window *window = Window::instance();
    // A repeat call replaces the old dimming layer rather than stacking another.
    delete m_backView;
    auto *back = new QWidget;
    back->setObjectName(QStringLiteral("payPasswordBackView"));
    back->setAttribute(Qt::WA_StyledBackground);
    back->setStyleSheet(QStringLiteral("#payPasswordBackView { background: rgba(192, 192, 192, 77); }"));
    back->setGeometry(QRect(QPoint(0, 0), Settings::windowSize()));
    m_backView = back;

    // Whenever the card shows its password field, an empty password is
    // refused on confirm; the bare card always shows the field.
    m_showInputTextField = !showExtraInfo || showInputTextField;
    if (showExtraInfo) {
        m_titleLabel->setText(QStringLiteral("确认支付"));
        m_extraInfoView->show();
    } else {
        m_titleLabel->setText(QStringLiteral("请输入支付密码"));
        m_extraInfoView->hide();
    }
    m_passwordTextField->setVisible(m_showInputTextField);
    m_forgetPayPwdButton->setVisible(m_showInputTextField);
    // Sized by the dimming layer, which covers the window size taken from Settings.
    const QRect frame = frameFor(showExtraInfo, showInputTextField, back->size());

    // Above every screen: the window's overlay layer, the dimming layer first.
    window->addOverlay(back);
    // The old parent is saved only when the card is not already on the overlay layer, so a repeat
    // show never records the overlay itself as home.
    if (parentWidget() != window->overlayLayer()) {
        m_home = parentWidget();
        setParent(window->overlayLayer());
    }
    setGeometry(frame);
    layoutCard();
    show();
    raise();
    // Connects cancel and confirm only once; the flag inside keeps repeat shows from adding second
    // connections.
    initTarget();
    // A tap meant for the screen or card before it must not answer this card.
    ClickShield::cover(this);
}

void PayPasswordView::payPasswordViewExtraInfoWithUseRedCoupons(float redCoupons, float experienceCoupons,
                                                                float upRate, float investMoney, float payMoney)
{
    auto money = [](float amount) {
        return QStringLiteral("%1元").arg(FormatNumber::stringFormatNumberWithFloat(double(amount)));
    };
    m_useRedCouponsAmountLabel->setText(money(redCoupons));
    m_useExperienceCouponsAmountLabel->setText(money(experienceCoupons));
    // The rate goes through the percent formatter and gets no 元.
    m_useUpRateCouponsAmountLabel->setText(FormatNumber::stringFormatPercentNumberWithFloat(upRate));
    m_investMoneyLabel->setText(money(investMoney));
    m_payMoneyLabel->setText(money(payMoney));
}

void PayPasswordView::initTarget()
{
    if (m_targetsWired)
        return;
    m_targetsWired = true;
    connect(m_cancelBtn, &Button::touchUpInside, this, [this] { cancelBtn(m_cancelBtn); });
    connect(m_sureBtn, &Button::touchUpInside, this, [this] { sureBtn(m_sureBtn); });
}

void PayPasswordView::cancelBtn(Button *)
{
    if (isUp())
        dismiss();
}

void PayPasswordView::sureBtn(Button *)
{
    if (!isUp())
        return;
    // A hidden field counts as empty, so with no field shown the delegate gets an empty string.
    const QString password = m_passwordTextField->isHidden() ? QString() : m_passwordTextField->text();
    // The flag and the field's visibility are set together, so only a field the user could type in
    // makes an empty entry refused.
    if (password.isEmpty() && m_showInputTextField) {
        Hud::showError(QStringLiteral("请输入密码"));
        return;
    }
    PayPasswordViewDelegate *target = delegate();
    // With no delegate, or a QObject delegate already destroyed, the card stays up with its text.
    if (!target)
        return;
    // Dismissed before the delegate is told; the field is cleared here, while the local copy of
    // the password is what gets passed on.
    dismiss();
    target->payPasswordViewFinish(password);
}

void PayPasswordView::forgetPayPwdButton(Button *)
{
    if (!isUp())
        return;
    PayPasswordViewDelegate *target = delegate();
    if (!target)
        return;
    dismiss();
    target->forgetPayPwdButton();
}

void PayPasswordView::dismiss()
{
    if (m_backView) {
        m_backView->hide();
        // Nulling the pointer at once makes isUp() false for any click still queued.
        m_backView->deleteLater();
        m_backView = nullptr;
    }
    hide();
    // The password is handed over once; the card keeps no copy.
    m_passwordTextField->clear();
    // Returns to the parent saved on show only while the card is on the overlay layer; m_home is
    // guarded, so a destroyed home leaves the card parentless.
    if (Window::hasInstance() && parentWidget() == Window::instance()->overlayLayer())
        setParent(m_home);
}

void PayPasswordView::closeEvent(QCloseEvent *event)
{
    // Accepting and then dismissing makes an outside close a cancel: the delegate hears nothing
    // and the typed text is cleared.
    event->accept();
    if (isUp())
        dismiss();
}

PayPasswordViewDelegate *PayPasswordView::delegate() const
{
    // A delegate that was a QObject counts as gone once that object is destroyed; one that is not
    // a QObject is returned as set.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void PayPasswordView::setDelegate(PayPasswordViewDelegate *delegate)
{
    m_delegate = delegate;
    // dynamic_cast finds the QObject part only when the delegate also derives from QObject;
    // otherwise the guard stays null and the flag false.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = !m_delegateObject.isNull();
}

void PayPasswordView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Relays out on every size change, since frameFor() gives different heights.
    layoutCard();
}

void PayPasswordView::layoutCard()
{
    const int w = width();
    const int h = height();
    m_titleLabel->setGeometry(0, 0, w, kTitleHeight);
    m_separator->setGeometry(0, kTitleHeight, w, 1);
    m_extraInfoView->setGeometry(0, kTitleHeight + 4, w, 120);
    // For the 282-high summary card: field at y 282-44-66 = 172, forgot button at 210, divider at
    // 237, buttons from 238; the summary above spans y 48 to 168.
    m_passwordTextField->setGeometry(20, h - kButtonHeight - 66, w - 40, 36);
    m_forgetPayPwdButton->setGeometry(w - 20 - 110, h - kButtonHeight - 28, 110, 22);
    m_buttonDivider->setGeometry(0, h - kButtonHeight - 1, w, 1);
    m_cancelBtn->setGeometry(0, h - kButtonHeight, w / 2, kButtonHeight);
    // w - w/2 gives the confirm button the extra pixel when w is odd, so both buttons fill the
    // width.
    m_sureBtn->setGeometry(w / 2, h - kButtonHeight, w - w / 2, kButtonHeight);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // The mask clips children to the rounded corners; its integer polygon has a hard edge, while
    // paintEvent's fill is antialiased.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void PayPasswordView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
}
