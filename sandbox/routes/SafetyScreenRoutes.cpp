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
    return SandboxServer::page(200, kTitle, QStringLiteral("<p id=\"error\">%1</p>").arg(message.toHtmlEscaped()));
}

SandboxReply donePage()
{
    return SandboxServer::page(200, kTitle,
                               QStringLiteral("<p id=\"message\">支付账户开通成功</p>\n"
                                              "<p><a id=\"done\" href=\"mobile:finish\">完成</a></p>\n"
                                              "<script>window.addEventListener('load', function () "
                                              "{ document.getElementById('done').click(); });</script>"));
}

} // namespace

using namespace SandboxRoutes;

void registerSafetyScreenRoutes(SandboxServer &server)
{
    server.addPageRoute(
        "/app/account/doRealName.html",
        loggedInPage(kTitle, [](const SandboxRequest &r, SandboxState &, SandboxAccount &a) {
            for (const char *key : {"realname", "card_id", "bankCard", "ifweb"}) {
                if (param(r, key).isEmpty())
                    return refusal(QStringLiteral("身份信息不完整，请返回应用重新填写"));
            }
            if (!a.realName.isEmpty())
                return refusal(QStringLiteral("您已开通支付账户"));
            const QString idCard = param(r, "card_id");
            if (idCard.size() != 18)
                return refusal(QStringLiteral("身份证号输入有误"));
            a.realName = param(r, "realname");
            a.idCard = idCard;
            return donePage();
        }),
        true, [](const SandboxRequest &) { return true; });
}
