/*
 * A form that binds a bank card by its number alone. It has two number-pad fields and a confirm
 * button. The delegate methods filter each keystroke and move focus on Return. The button runs
 * addBankCard, which checks the fields with validate, disables itself and sends the first field's
 * number to UserService with every other argument empty. The reply re-enables the button; on
 * errCode 1 it shows success and pops the controller.
 */
#include "VTQAddBankCardVC.h"

#include "FundsLook.h"

#include "api/UserService.h"
#include "core/NSString_Validation.h"
#include "core/NvAppSkinColor.h"
#include "core/UIColor_Palette.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "ui/NVButton.h"

#include <QPointer>
#include <QVBoxLayout>

VTQAddBankCardVC::VTQAddBankCardVC(QObject *parent) : NVRootViewController(parent) {}

void VTQAddBankCardVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    QWidget *root = view();
    FundsLook::paintBackground(root);

    m_bankCardTF = FundsLook::field(QStringLiteral("bankCardTF"), QStringLiteral("请输入银行卡号"));
    m_bankCardAgainTF = FundsLook::field(QStringLiteral("bankCardAgainTF"), QStringLiteral("请再次输入银行卡号"));
    for (TextField *field : {m_bankCardTF, m_bankCardAgainTF}) {
        field->setKeyboardType(TextField::KeyboardType::NumberPad);
        field->setDelegate(this);
    }
    m_sureBtn = new NVButton(QStringLiteral("确认绑定"), root);
    m_sureBtn->setObjectName(QStringLiteral("sureBtn"));
    m_sureBtn->setFixedHeight(44);
    // Two colours: the blue one while enabled, the skin's grey while disabled during a pending
    // binding.
    m_sureBtn->setBackgroundColor(Palette::colorFromHexString(QStringLiteral("#5687be"), 1.0));
    m_sureBtn->setBackgroundColor(NvAppSkinColor::sharedInstance().buttonDisableGrayColor(), Button::Disabled);
    connect(m_sureBtn, &Button::touchUpInside, this, [this] { addBankCard(); });

    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(15, 20, 15, 0);
    layout->setSpacing(12);
    layout->addWidget(FundsLook::framedRow(root, QStringLiteral("bankCardImage"), QStringLiteral("卡号"), m_bankCardTF));
    layout->addWidget(FundsLook::framedRow(root, QStringLiteral("bankCardAgainImage"), QStringLiteral("确认卡号"),
                                           m_bankCardAgainTF));
    layout->addWidget(FundsLook::noteLabel(root, QStringLiteral("请绑定本人名下的借记卡，持卡人与开户银行由存管银行核验。")));
    layout->addSpacing(10);
    layout->addWidget(m_sureBtn);
    layout->addStretch();
}

// Only the two card fields are filtered; any other field takes every edit.
bool VTQAddBankCardVC::shouldChangeCharactersInRange(TextField *field, int location, int length,
                                                     const QString &replacement)
{
    if (field != m_bankCardTF && field != m_bankCardAgainTF)
        return true;
    // Builds the text as it would be after the edit. The edit is accepted only if that text passes
    // validation rule 12 and is at most 19 characters long, whether it was typed or pasted.
    const QString proposed = field->text().replace(location, length, replacement);
    return Validation::validationType(proposed, 12) && proposed.size() <= 19;
}

bool VTQAddBankCardVC::shouldReturn(TextField *field)
{
    // Return in the first field moves on to the second. Return in the second field takes the
    // keyboard away from every field in the view.
    if (field == m_bankCardTF)
        m_bankCardAgainTF->becomeFirstResponder();
    else
        TextField::resignAllIn(view());
    return true;
}

// The checks run in order. With "" and "" the answer is the empty-number message. With "1234" and
// "1235" it is the mismatch message. With "1234" and "" it is also the mismatch message.
QString VTQAddBankCardVC::validate(const QString &number, const QString &again)
{
    if (number.isEmpty())
        return QStringLiteral("请输入银行账号");
    if (again != number)
        return QStringLiteral("两次输入不一致");
    return {};
}

void VTQAddBankCardVC::addBankCard()
{
    const QString problem = validate(m_bankCardTF->text(), m_bankCardAgainTF->text());
    if (!problem.isEmpty()) {
        Hud::showError(problem);
        return;
    }
    // One binding at a time.
    m_sureBtn->setEnabled(false);
    const QString empty;
    // The reply may come after the controller is gone; the guarded pointer turns null then, and
    // the callback does nothing.
    QPointer<VTQAddBankCardVC> self(this);
    UserService::addBankWithBankId(empty, empty, empty, empty, empty, m_bankCardTF->text(), empty,
                                   [self](const std::optional<QJsonObject> &, const NvAppError &error) {
                                       if (!self)
                                           return;
                                       // The button is re-enabled before the error check, so a
                                       // failed binding can be retried. A failure shows no message
                                       // from here.
                                       self->m_sureBtn->setEnabled(true);
                                       if (error.errCode() != 1)
                                           return;
                                       Hud::showSuccess(QStringLiteral("绑卡成功"));
                                       if (NavigationController *navigation = self->navigationController())
                                           navigation->pop(true);
                                   });
}
