// The signed page of the real-name form: verifies the name and opens the
// depository account in one go, then hands control back with "mobile:".
#include "RouteSupport.h"

#include "SandboxServer.h"
#include "SandboxState.h"

namespace {

const char kDonePage[] = R"(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>实名认证</title>
</head>
<body>
<p id="message">支付账户开通成功</p>
<p><a id="done" href="mobile:finish">完成</a></p>
<script>
window.addEventListener('load', function () { document.getElementById('done').click(); });
</script>
</body>
</html>
)";

SandboxReply page(const char *html)
{
    return SandboxReply{200, QByteArray(html), QStringLiteral("text/html; charset=utf-8")};
}

} // namespace

using namespace SandboxRoutes;

void registerSafetyScreenRoutes(SandboxServer &server)
{
    server.addRoute("/app/account/doRealName.html", loggedIn([](const SandboxRequest &r, SandboxState &, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"realname", "card_id", "bankCard", "ifweb"}))
            return *bad;
        if (!a.realName.isEmpty())
            return SandboxServer::fail(kRefused, QStringLiteral("已开通支付账户"));
        const QString idCard = param(r, "card_id");
        if (idCard.size() != 18)
            return SandboxServer::fail(kBadParameter, QStringLiteral("身份证号输入有误"));
        a.realName = param(r, "realname");
        a.idCard = idCard;
        return page(kDonePage);
    }));
}
