/*
 * Shows a card over a controller's screen that collects an SMS verification code and reports to a
 * delegate. showPhoneMessageWithController builds the whole card, so the other methods only act
 * once it has run. The title must be set before that call, because the title label copies m_title
 * at build time. The get-code and confirm buttons forward to the delegate. Cancel, confirm and an
 * outside close all end in cleanUp, which sets m_closing so that late clicks are ignored, and
 * schedules the overlay's deletion. The view is also the code field's text delegate, which caps
 * the field's length.
 */
#include "ui/CastomMessageView.h"

#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/Settings.h"
#include "platform/TextField.h"
#include "platform/ViewController.h"
#include "ui/NVCountDownButton.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>

namespace {

// Copies base and changes only its pixel size, so the card's text keeps the widget's font family
// and style.
QFont pixelFont(const QFont &base, int size)
{
    QFont font = base;
    font.setPixelSize(size);
    return font;
}

} // namespace

CastomMessageView::CastomMessageView(QWidget *parent)
    : QWidget(parent)
{
}

CastomMessageView::CastomMessageView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
}

CastomMessageView::~CastomMessageView() = default;

void CastomMessageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The overlay is a dark grey at alpha 0.6 × 255 = 153, which dims the host beneath the card.
    painter.fillRect(rect(), QColor(45, 45, 45, int(0.6 * 255)));
}

void CastomMessageView::showPhoneMessageWithController(ViewController *controller, const QString &phone)
{
    if (!controller)
        return;
    // A controller that does not implement the delegate leaves in place any delegate set earlier
    // through setDelegate.
    if (auto *delegate = dynamic_cast<CastomMessageViewDelegate *>(controller))
        m_delegate = delegate;
    setObjectName(QStringLiteral("CastomMessageView"));

    // Prefers the navigation controller's view, so the overlay also covers the navigation bar. The
    // overlay is then sized to that host's full rect.
    QWidget *host = controller->navigationController() ? controller->navigationController()->view()
                                                       : controller->view();
    setParent(host);
    setGeometry(host->rect());
    controller->addPopup(this);

    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    const QSize screen = Settings::windowSize();
    auto *card = new QWidget(this);
    m_messageView = card;
    card->setObjectName(QStringLiteral("messageView"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#messageView { background: white; }"));
    // The card is centred on the window size from Settings, not on the host's rect. On a 375×667
    // window its top-left is (47, 233), since integer division turns 95/2 into 47.
    card->setGeometry((screen.width() - 280) / 2, (screen.height() - 200) / 2, 280, 200);

    auto *titleLabel = new QLabel(m_title, card);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setGeometry(0, 20, 280, 20);
    titleLabel->setFont(pixelFont(font(), 17));
    titleLabel->setAlignment(Qt::AlignCenter);

    auto *phoneField = new TextField(card);
    phoneField->setObjectName(QStringLiteral("phoneTF"));
    phoneField->setGeometry(20, 60, 240, 25);
    phoneField->setText(phone);
    phoneField->setEnabled(false);

    m_codeTF = new TextField(card);
    m_codeTF->setObjectName(QStringLiteral("codeTF"));
    m_codeTF->setGeometry(20, 95, 150, 35);
    m_codeTF->setPlaceholder(QStringLiteral("请输入短信验证码"));
    m_codeTF->setKeyboardType(TextField::KeyboardType::NumberPad);
    m_codeTF->setDelegate(this);

    m_countDownButton = new NVCountDownButton(card);
    m_countDownButton->setObjectName(QStringLiteral("countDownButton"));
    m_countDownButton->setGeometry(180, 95, 80, 35);
    m_countDownButton->setBackgroundColor(skin.buttongroundColor());
    m_countDownButton->setTitle(QStringLiteral("获取验证码"));
    m_countDownButton->setTitleColor(Qt::white);
    m_countDownButton->setTitleFont(pixelFont(font(), 14));
    // The button is passed along so the delegate can start its count-down on it once the message
    // is sent.
    connect(m_countDownButton, &Button::touchUpInside, this, [this] { getCode(m_countDownButton); });

    auto *cancel = new Button(QStringLiteral("取消"), card);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setGeometry(20, 150, 110, 35);
    cancel->setTitleColor(skin.buttonDisableGrayColor());
    cancel->setTitleFont(pixelFont(font(), 14));
    cancel->setBackgroundColor(Qt::white);
    cancel->setCornerRadius(4);
    cancel->setBorder(1, skin.buttonDisableGrayColor());
    connect(cancel, &Button::touchUpInside, this, &CastomMessageView::exitVC);

    auto *confirm = new Button(QStringLiteral("确定"), card);
    confirm->setObjectName(QStringLiteral("sureButton"));
    confirm->setGeometry(150, 150, 110, 35);
    confirm->setTitleColor(Qt::white);
    confirm->setTitleFont(pixelFont(font(), 14));
    confirm->setBackgroundColor(skin.buttongroundColor());
    confirm->setCornerRadius(4);
    connect(confirm, &Button::touchUpInside, this, &CastomMessageView::sure);

    QWidget::show();
    raise();
}

void CastomMessageView::getCode(NVCountDownButton *button)
{
    // Once cancel or confirm has run, m_closing drops requests that arrive before deleteLater
    // takes effect.
    if (m_delegate && !m_closing)
        m_delegate->sendMessage(button);
}

void CastomMessageView::exitVC() { cleanUp(); }

void CastomMessageView::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Runs the clean-up only when cancel or confirm has not already done so.
    if (!m_closing)
        exitVC();
}

void CastomMessageView::sure()
{
    if (m_closing)
        return;
    // The field pointer is read here, before cleanUp clears it.
    const QString code = m_codeTF ? m_codeTF->text() : QString();
    if (code.isEmpty()) {
        Hud::showError(QStringLiteral("请输入验证码"));
        return;
    }
    // The delegate is copied before cleanUp and called after it, so the delegate sees the card
    // already closed. The object itself lives on until the event loop processes deleteLater.
    CastomMessageViewDelegate *delegate = m_delegate;
    cleanUp();
    if (delegate)
        delegate->sureToPhoneCode(code);
}

void CastomMessageView::cleanUp()
{
    m_closing = true;
    hide();
    if (m_messageView)
        m_messageView->deleteLater();
    // These pointers lead into the card that is being deleted, so they are cleared.
    m_codeTF = nullptr;
    m_countDownButton = nullptr;
    // The card (with its count-down) goes with the overlay; nothing is left ticking.
    deleteLater();
}

bool CastomMessageView::shouldChangeCharactersInRange(TextField *field, int location, int length,
                                                      const QString &replacement)
{
    // Fields other than the code field are not restricted.
    if (field != m_codeTF)
        return true;
    const QString text = field->text();
    // The length after the edit is the current length, minus the replaced span, plus the inserted
    // text. For example, 5 characters with "12" inserted gives 7, which is refused, so the field
    // holds at most 6 characters.
    const int resulting = int(text.size()) - length + int(replacement.size());
    Q_UNUSED(location);
    return resulting < 7;
}
