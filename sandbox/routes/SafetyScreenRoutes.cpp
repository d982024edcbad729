// The signed page of the real-name form: verifies the name and opens the
// depository account in one go, then hands control back with "mobile:". It has
// no JSON form: every request on the path is the page's.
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
            for (const char *key : {"realname", "card_id", "bankCard", "ifweb"}) {
                if (param(r, key).isEmpty())
                    return refusal(QStringLiteral("身份信息不完整，请返回应用重新填写"));
            }
            if (!a.realName.isEmpty())
                return refusal(QStringLiteral("您已开通支付账户"));
            const QString idCard = param(r, "card_id");
            if (idCard.size() != 18)
                return refusal(QStringLiteral("身份证号输入有误"));
            if (!validIdNumber(idCard, state.now()))
                return outcomePage(kTitle, kBadParameter, kBadIdNumber);
            a.realName = param(r, "realname");
            a.idCard = idCard;
            return outcomePage(kTitle, 1, QStringLiteral("支付账户开通成功"));
        }),
        true, [](const SandboxRequest &) { return true; });
}
