#include "Routes.h"

#include "SandboxServer.h"

namespace {

// A finished server page: it hands control back to the app through the
// "mobile:" link, clicked by script once loaded (the app honours only
// followed links, not redirects) or tapped by the user.
const char kReturnPage[] = R"(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>操作完成</title>
</head>
<body>
<p id="message">操作已完成</p>
<p><a id="done" href="mobile:finish">完成</a></p>
<script>
window.addEventListener('load', function () { document.getElementById('done').click(); });
</script>
</body>
</html>
)";

} // namespace

void registerWebPageRoutes(SandboxServer &server)
{
    server.addRoute(QStringLiteral("/sandbox/return.html"), [](const SandboxRequest &, SandboxState &) {
        return SandboxReply{200, QByteArray(kReturnPage), QStringLiteral("text/html; charset=utf-8")};
    });
}
