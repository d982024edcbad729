/*
 * Runs the payment-account form. viewDidLoad builds a white card of three captioned fields, a tip
 * and a submit button, and the delegate hooks filter and tidy the name and identity card fields as
 * they are typed. The button is on only while both of those are filled and no security fetch is in
 * flight (m_fetching). Submitting checks the fields through AccountRealNameViewModel and fetches
 * the security state. It then opens the page for that state through AccountRouting; paysResult
 * closes the screen a second after a result NVPays counts as a success.
 */
#include "AccountRealNameTableViewController.h"

#include "AccountRouting.h"

#include "AccountRealNameViewModel.h"
#include "SafetyScenes.h"
#include "api/UserService.h"
#include "core/NSString_NvUtility.h"
#include "core/NvAppService.h"
#include "core/NvAppSkinColor.h"
#include "platform/Hud.h"
#include "platform/Label.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "ui/NVButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The field moves into the row with the caption's 15-pixel font and no border. The caption's fixed
// 72-pixel width lines the three fields up, and stretch 1 gives each field the rest of the row.
QWidget *formRow(QWidget *parent, const QString &label, TextField *field)
{
    auto *row = new QWidget(parent);
    row->setFixedHeight(48);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(15, 0, 15, 0);
    layout->setSpacing(10);
    auto *caption = new QLabel(label, row);
    caption->setFixedWidth(72);
    QFont font = caption->font();
    font.setPixelSize(15);
    caption->setFont(font);
    field->setParent(row);
    field->setFont(font);
    field->setBorderStyle(TextField::BorderStyle::None);
    field->setClearButtonMode(TextField::ClearButtonMode::WhileEditing);
    layout->addWidget(caption);
    layout->addWidget(field, 1);
    return row;
}

QFrame *hairline(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    // The line takes the screen's background colour, so between the white rows it reads as a thin
    // gap.
    line->setStyleSheet(QStringLiteral("background: %1;").arg(NvAppSkinColor::sharedInstance().backgroundColor().name()));
    return line;
}

} // namespace

AccountRealNameTableViewController::AccountRealNameTableViewController(QObject *parent) : NVRootViewController(parent) {}

void AccountRealNameTableViewController::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    QWidget *root = view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, NvAppSkinColor::sharedInstance().backgroundColor());
    root->setPalette(palette);

    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(0);

    auto *card = new QWidget(root);
    card->setObjectName(QStringLiteral("formCard"));
    card->setAutoFillBackground(true);
    QPalette white = card->palette();
    white.setColor(QPalette::Window, Qt::white);
    card->setPalette(white);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);

    // The fields start without a parent; formRow reparents each into its row.
    m_realNameTF = new TextField;
    m_realNameTF->setObjectName(QStringLiteral("realNameTF"));
    m_realNameTF->setPlaceholder(QStringLiteral("请输入您的真实姓名"));
    m_idCardTF = new TextField;
    m_idCardTF->setObjectName(QStringLiteral("idCardTF"));
    m_idCardTF->setPlaceholder(QStringLiteral("请输入您的身份证号"));
    m_idCardTF->setKeyboardType(TextField::KeyboardType::Ascii);
    m_bankCardTF = new TextField;
    m_bankCardTF->setObjectName(QStringLiteral("bankCardTF"));
    m_bankCardTF->setPlaceholder(QStringLiteral("请输入您的银行卡号"));
    m_bankCardTF->setKeyboardType(TextField::KeyboardType::NumberPad);
    cardLayout->addWidget(formRow(card, QStringLiteral("真实姓名"), m_realNameTF));
    cardLayout->addWidget(hairline(card));
    cardLayout->addWidget(formRow(card, QStringLiteral("身份证号"), m_idCardTF));
    cardLayout->addWidget(hairline(card));
    cardLayout->addWidget(formRow(card, QStringLiteral("银行卡号"), m_bankCardTF));
    layout->addWidget(card);

    m_messageLabel = new Label::WrappingLabel(QStringLiteral("请填写您本人的身份信息和银行卡，用于开通银行存管支付账户"), root);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setContentsMargins(15, 10, 15, 0);
    QFont small = m_messageLabel->font();
    small.setPixelSize(12);
    m_messageLabel->setFont(small);
    QPalette tip = m_messageLabel->palette();
    tip.setColor(QPalette::WindowText, NvAppSkinColor::sharedInstance().tipFontColor());
    m_messageLabel->setPalette(tip);
    layout->addWidget(m_messageLabel);

    m_submitButton = new NVButton(QStringLiteral("提交"), root);
    m_submitButton->setObjectName(QStringLiteral("submitButton"));
    m_submitButton->setFixedHeight(44);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(15, 30, 15, 0);
    buttonRow->addWidget(m_submitButton);
    layout->addLayout(buttonRow);
    layout->addStretch();

    // The bank card field takes any text; only the other two are filtered.
    m_idCardTF->setDelegate(this);
    m_realNameTF->setDelegate(this);
    // After each change, textFieldDidChange trims the field to its length limit and, for the name,
    // refreshes the button.
    connect(m_idCardTF, &TextField::editingChanged, this, [this] { textFieldDidChange(m_idCardTF); });
    connect(m_realNameTF, &TextField::editingChanged, this, [this] { textFieldDidChange(m_realNameTF); });
    connect(m_submitButton, &Button::touchUpInside, this, &AccountRealNameTableViewController::submit);
    setSubmitLook(false);
}

void AccountRealNameTableViewController::setSubmitLook(bool enabled)
{
    // Off, the button is grey in its normal and Disabled states alike; on, it takes the skin's
    // button colour.
    m_submitButton->setBackgroundColor(enabled ? NvAppSkinColor::sharedInstance().buttongroundColor()
                                               : QColor(0xaa, 0xaa, 0xaa));
    m_submitButton->setBackgroundColor(QColor(0xaa, 0xaa, 0xaa), Button::Disabled);
    m_submitButton->setEnabled(enabled);
}

void AccountRealNameTableViewController::updateSubmitButton()
{
    // The bank card is not part of this test; an empty one is caught only by validate on submit.
    setSubmitLook(!m_fetching && AccountRealNameViewModel::submitEnabled(m_realNameTF->text(), m_idCardTF->text()));
}

bool AccountRealNameTableViewController::shouldChangeCharactersInRange(TextField *field, int location, int length,
                                                                       const QString &replacement)
{
    // proposed is the text the edit would leave: "1234" with location 1, length 2 and replacement
    // "9" gives "194".
    const QString proposed = field->text().replace(location, length, replacement);
    if (field == m_idCardTF) {
        // The tidy waits 0.01 seconds because the field still holds the old text while it is
        // asked. By then an accepted edit has landed, and the tidy also refreshes the submit
        // button.
        MainQueue::after(0.01, this, [this] { tidyIdCard(); });
        return AccountRealNameViewModel::acceptsIdCard(proposed);
    }
    if (field == m_realNameTF)
        return AccountRealNameViewModel::acceptsName(proposed);
    // Any other field is accepted as is.
    return true;
}

void AccountRealNameTableViewController::tidyIdCard()
{
    const QString tidy = AccountRealNameViewModel::tidyIdCard(m_idCardTF->text());
    if (tidy != m_idCardTF->text()) {
        // Setting the text would move the cursor, so its position is restored. Swapping "x" for
        // "X" keeps the length, so the cursor lands in the same place.
        const int cursor = m_idCardTF->cursorPosition();
        m_idCardTF->setText(tidy);
        m_idCardTF->setCursorPosition(cursor);
    }
    updateSubmitButton();
}

void AccountRealNameTableViewController::textFieldDidChange(TextField *field)
{
    // Keeps the first `characters` characters as NvUtility counts them, and writes the text back
    // only when something was cut.
    const auto limit = [field](int characters) {
        const QString kept = NvUtility::leftCharacters(field->text(), characters);
        if (kept.size() < field->text().size())
            field->setText(kept);
    };
    if (field == m_realNameTF)
        limit(AccountRealNameViewModel::kNameMaxLength);
    else if (field == m_idCardTF)
        limit(AccountRealNameViewModel::kIdCardMaxLength);
    // A name typed after the identity card number must enable the button too.
    if (field == m_realNameTF)
        updateSubmitButton();
}

bool AccountRealNameTableViewController::shouldReturn(TextField *field)
{
    // Return in the name field moves on to the identity card field; in any other field it ends
    // editing.
    if (field == m_realNameTF)
        m_idCardTF->becomeFirstResponder();
    else
        endEditing();
    return true;
}

void AccountRealNameTableViewController::endEditing()
{
    TextField::resignAllIn(view());
}

void AccountRealNameTableViewController::submit()
{
    endEditing();
    const QString problem =
        AccountRealNameViewModel::validate(m_realNameTF->text(), m_idCardTF->text(), m_bankCardTF->text());
    // The first failing check's message is shown and nothing is fetched.
    if (!problem.isEmpty()) {
        Hud::showError(problem);
        return;
    }
    VTQRealname();
}

void AccountRealNameTableViewController::VTQRealname()
{
    // One fetch at a time: each answer would open the page again.
    m_fetching = true;
    updateSubmitButton();
    QPointer<AccountRealNameTableViewController> self(this);
    // If the screen is destroyed before the answer, self is null and the callback returns. On an
    // error or a missing model the button only turns back on, with no message.
    UserService::getUserSecurityInfoBack([self](const std::optional<SecurityInfoModel> &model, const NvAppError &error) {
        if (!self)
            return;
        self->m_fetching = false;
        self->updateSubmitButton();
        if (!error.isSuccess() || !model)
            return;
        // For example, tppStatus 0 with realnameStatus 1 opens realnameIdentify.html. A non-zero
        // tppStatus gives no page, and noPageMessage's text is shown instead.
        const QString page = AccountRealNameViewModel::pageFor(*model);
        if (page.isEmpty()) {
            Hud::showInfo(AccountRealNameViewModel::noPageMessage(*model));
            return;
        }
        // The fields are read at answer time, so the page gets what they hold then.
        const QVariantMap parameters = AccountRealNameViewModel::pageParameters(
            self->m_realNameTF->text(), self->m_idCardTF->text(), self->m_bankCardTF->text());
        const QString url = NvAppService::sharedInstance().urlForWebView(page, parameters);
        AccountRouting::openWebPage(self, url, AccountRealNameViewModel::pageTitle(), AccountRouting::WebPage::Pay);
    });
}

void AccountRealNameTableViewController::paysResult(const QVariantMap &result, qint32)
{
    if (!NVPays::succeeded(result))
        return;
    Hud::showSuccess(QStringLiteral("认证成功"));
    QPointer<AccountRealNameTableViewController> self(this);
    // The pop waits a second after the success message. It happens only if the screen still
    // exists, has a navigation stack and is on top, so a screen pushed above it is never popped.
    MainQueue::after(1.0, this, [self] {
        if (self && self->navigationController() && self->navigationController()->topViewController() == self)
            self->navigationController()->pop(true);
    });
}
