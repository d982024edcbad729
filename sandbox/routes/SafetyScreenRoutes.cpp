// The signed page of the real-name form: verifies the name and opens the
// depository account in one go, then hands control back with "mobile:". What
// it refuses (an ID number that fails the check) comes back as a form with
// what was typed, to be put right on the page. It has no JSON form: every
// request on the path is the page's.
#include "RouteSupport.h"

#include "SandboxServer.h"
#include "SandboxState.h"

namespace {

const QString kTitle = QStringLiteral("实名认证");

SandboxReply refusal(const QString &message)
{
    return SandboxRoutes::outcomePage(kTitle, SandboxRoutes::kRefused, message);
}

} // namespace

using namespace SandboxRoutes;

void registerSafetyScreenRoutes(SandboxServer &server)
{
    server.addPageRoute(
        "/app/account/doRealName.html",
        loggedInPage(kTitle, [](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
            if (param(r, "ifweb").isEmpty())
                return refusal(QStringLiteral("身份信息不完整，请返回应用重新填写"));
            if (!a.realName.isEmpty())
                return refusal(QStringLiteral("您已开通支付账户"));
            const QString name = param(r, "realname");
            const QString idCard = param(r, "card_id");
            const QString bankCard = param(r, "bankCard");
            QString problem, refused;
            if (name.isEmpty()) {
                problem = QStringLiteral("请输入姓名");
                refused = QStringLiteral("realname");
            } else if (idCard.size() != 18) {
                problem = idCard.isEmpty() ? QStringLiteral("请输入身份证号") : QStringLiteral("身份证号输入有误");
                refused = QStringLiteral("card_id");
            } else if (!validIdNumber(idCard, state.now())) {
                problem = kBadIdNumber;
                refused = QStringLiteral("card_id");
            } else if (bankCard.isEmpty()) {
                problem = QStringLiteral("请输入银行卡号");
                refused = QStringLiteral("bankCard");
            }
            // Refused: what was typed comes back to be put right here.
            if (!problem.isEmpty()) {
                const QList<FormField> fields{
                    typedField(QStringLiteral("realname"), QStringLiteral("姓名"), name),
                    typedField(QStringLiteral("card_id"), QStringLiteral("身份证号"), idCard, QStringLiteral("maxlength=\"18\"")),
                    typedField(QStringLiteral("bankCard"), QStringLiteral("银行卡号"), bankCard,
                               QStringLiteral("inputmode=\"numeric\" maxlength=\"19\"")),
                };
                return SandboxServer::page(200, kTitle,
                                           pageForm(r, r.path, fields, problem, refused, QStringLiteral("确认开通支付账户")));
            }
            a.realName = name;
            a.idCard = idCard;
            return outcomePage(kTitle, 1, QStringLiteral("支付账户开通成功"));
        }),
        true, [](const SandboxRequest &) { return true; });
}
