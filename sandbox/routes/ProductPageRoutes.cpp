// The signed pages about the loan behind a product or claim: the project
// information and the uploaded documents. A product's pages come with its
// "uuid" and "id", a claim's with the loan's "id" only. They are pages
// (addPageRoute): a wrong signature gets the error page. They need no login,
// as the product detail they hang from is open to visitors too.
#include "Routes.h"
#include "RouteSupport.h"

#include <QDateTime>
#include <QLocale>

using namespace SandboxRoutes;

namespace {

// One style sheet goes with every page these routes build: information, documents and errors
// alike.
const QString kCss = QStringLiteral("h1{font-size:18px;}table{width:100%;border-collapse:collapse;font-size:14px;}"
                                    "td{padding:8px 0;border-bottom:1px solid #eee;}td.v{text-align:right;color:#666;}"
                                    "li{padding:6px 0;font-size:14px;}");

SandboxReply html(const QString &title, const QString &body, int status = 200)
{
    return SandboxServer::page(status, title, body, kCss);
}

// The message is HTML-escaped inside an element with id "error" and sent under the given status:
// 400 for a missing id, 404 for an unknown loan.
SandboxReply errorPage(const QString &message, int status)
{
    return html(QStringLiteral("错误"), QStringLiteral("<p id=\"error\">%1</p>\n").arg(message.toHtmlEscaped()), status);
}

// The loan the request names: by "id", and when a "uuid" comes along it must match.
std::optional<QJsonObject> loanOf(const SandboxRequest &r, const SandboxState &state)
{
    const std::optional<QJsonObject> p = findIn(state.market.products, "id", param(r, "id"));
    if (!p)
        return std::nullopt;
    // A uuid that is sent, even an empty one, must equal the product's. Only an absent uuid skips
    // the check.
    if (r.params.contains(QStringLiteral("uuid")) && p->value("uuid").toString() != param(r, "uuid"))
        return std::nullopt;
    return p;
}

// Only an empty or missing "id" is refused here, with a 400 page. Whether the loan exists is left
// to loanOf.
std::optional<SandboxReply> refused(const SandboxRequest &r)
{
    if (param(r, "id").isEmpty())
        return errorPage(QStringLiteral("缺少参数：id"), 400);
    return std::nullopt;
}

// Both cells are escaped here, so callers pass raw text, including the already formatted money and
// term.
QString row(const QString &title, const QString &value)
{
    return QStringLiteral("<tr><td>%1</td><td class=\"v\">%2</td></tr>\n").arg(title.toHtmlEscaped(), value.toHtmlEscaped());
}

// Two decimals with the Chinese locale's digit grouping, then the yuan sign: 12345.6 becomes
// "12,345.60元".
QString money(double yuan) { return QLocale(QLocale::Chinese).toString(yuan, 'f', 2) + QStringLiteral("元"); }

SandboxReply infoPage(const QJsonObject &p, const SandboxState &state)
{
    // timeType "1" counts the term in days and anything else in months. timeLimit 90 with type "1"
    // reads "90天"; 6 with another type reads "6个月".
    const bool days = p.value("timeType").toString() == QLatin1String("1");
    const QString term = QStringLiteral("%1%2").arg(p.value("timeLimit").toInt()).arg(days ? QStringLiteral("天") : QStringLiteral("个月"));
    // An unknown repayType looks up nothing and leaves this row's value empty.
    const QString repay = state.repayTypes.value(p.value("repayType").toString()).toString();
    // addTime is held in milliseconds since the epoch and shown as a local date only, without the
    // time.
    const QString published = QDateTime::fromMSecsSinceEpoch(p.value("addTime").toInteger()).toString(QStringLiteral("yyyy-MM-dd"));
    QString body = QStringLiteral("<h1 id=\"name\">%1</h1>\n<table>\n").arg(p.value("name").toString().toHtmlEscaped());
    body += row(QStringLiteral("项目编号"), p.value("bidNumber").toString());
    body += row(QStringLiteral("借款金额"), money(p.value("amount").toDouble()));
    body += row(QStringLiteral("年化利率"), QString::number(p.value("apr").toDouble(), 'f', 2) + QStringLiteral("%"));
    body += row(QStringLiteral("借款期限"), term);
    body += row(QStringLiteral("还款方式"), repay);
    body += row(QStringLiteral("发布时间"), published);
    body += QStringLiteral("</table>\n<h1>项目描述</h1>\n<p id=\"content\">%1</p>\n")
                .arg(p.value("content").toString().toHtmlEscaped());
    return html(QStringLiteral("项目信息"), body);
}

// The document list is fixed: every loan gets the same four titles, each tagged with the loan's
// bid number.
SandboxReply uploadsPage(const QJsonObject &p)
{
    const QString number = p.value("bidNumber").toString();
    QString body = QStringLiteral("<h1 id=\"name\">%1</h1>\n<ul id=\"documents\">\n").arg(p.value("name").toString().toHtmlEscaped());
    for (const QString &document : {QStringLiteral("借款合同"), QStringLiteral("抵押登记证明"), QStringLiteral("借款人征信报告"),
                                    QStringLiteral("营业执照副本")})
        body += QStringLiteral("<li>%1（%2）</li>\n").arg(document, number.toHtmlEscaped());
    body += QStringLiteral("</ul>\n");
    return html(QStringLiteral("相关文件"), body);
}

} // namespace

void registerProductPageRoutes(SandboxServer &server)
{
    // Both pages run the same checks in the same order: a missing id first (400), then an unknown
    // loan or a mismatched uuid (404).
    server.addPageRoute("/app/h5/borrow_info.html", [](const SandboxRequest &r, SandboxState &state) {
        if (auto bad = refused(r))
            return *bad;
        const std::optional<QJsonObject> p = loanOf(r, state);
        return p ? infoPage(*p, state) : errorPage(QStringLiteral("项目不存在"), 404);
    });
    server.addPageRoute("/app/h5/borrow_uploads.html", [](const SandboxRequest &r, SandboxState &state) {
        if (auto bad = refused(r))
            return *bad;
        const std::optional<QJsonObject> p = loanOf(r, state);
        return p ? uploadsPage(*p) : errorPage(QStringLiteral("项目不存在"), 404);
    });
}
