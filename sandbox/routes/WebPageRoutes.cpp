// The server pages the app opens in its web page. Signed pages (under /app/,
// opened with the common parameters and "signa") are registered with
// addPageRoute, so a wrong signature gets an error page; their forms submit
// back to the same path by GET with the signed query carried along as hidden
// fields. Pages that end a flow show their outcome with the "mobile:" link
// that returns to the app when tapped.
#include "Routes.h"
#include "RouteSupport.h"

#include "SandboxServer.h"
#include "SandboxState.h"

#include <QDateTime>
#include <QJsonObject>
#include <QRegularExpression>

using namespace SandboxRoutes;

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

// Every value taken from the request or from stored account data passes through this before going
// into page HTML, so typed text such as "<b>" shows as text rather than markup.
QString esc(const QString &text) { return text.toHtmlEscaped(); }

// Builds a page whose body is the escaped message in a paragraph with id "error"; here it is used
// only for an unknown notice id, with status 404.
SandboxReply errorPage(int status, const QString &title, const QString &message)
{
    return SandboxServer::page(status, title, QStringLiteral("<p id=\"error\">%1</p>").arg(esc(message)));
}

// Signed pages need the investor the signed query names.
template <class F>
SandboxServer::Handler signedPage(const QString &title, F f)
{
    // The returned handler holds its own copies of the title and the page function, so it outlives
    // signedPage's arguments.
    return [title, f](const SandboxRequest &request, SandboxState &state) -> SandboxReply {
        // requirePageLogin yields a reply only when the page may not be shown; that reply then
        // goes back as is and f never runs. Otherwise f gets the account stored under the
        // request's userId by reference, so its changes stay in the shared state.
        if (auto denied = SandboxServer::requirePageLogin(request, title))
            return *denied;
        return f(request, state, state.accounts[request.userId]);
    };
}

// --- The depository pay password ------------------------------------------------

SandboxReply vtqPayPwd(const SandboxRequest &r, SandboxState &, SandboxAccount &a)
{
    // vtqPwdSet=1 means an existing password is being changed; any other value, or none, means it
    // is being set for the first time.
    const bool modify = param(r, "vtqPwdSet") == QLatin1String("1");
    const QString title = modify ? QStringLiteral("修改支付密码") : QStringLiteral("设置支付密码");
    // Each mode refuses the other's case up front: changing needs a stored password and setting
    // needs none, so a first setting can never overwrite one.
    if (modify && a.payPassword.isEmpty())
        return outcomePage(title, kRefused, QStringLiteral("您尚未设置支付密码"));
    if (!modify && !a.payPassword.isEmpty())
        return outcomePage(title, kRefused, QStringLiteral("支付密码已设置，如需更改请使用修改支付密码"));
    // The app's rule for the pay password, said where it is typed.
    const QList<FormField> fields{
        secretField(QStringLiteral("payPwd"), QStringLiteral("支付密码（%1）").arg(kPayPasswordRule), QStringLiteral("password"),
                    QStringLiteral("maxlength=\"16\"")),
        secretField(QStringLiteral("confirmPwd"), QStringLiteral("确认支付密码"), QStringLiteral("password"),
                    QStringLiteral("maxlength=\"16\"")),
    };
    // problem holds the message shown above the form and refused names the field it concerns; both
    // empty means the form is drawn without an error.
    QString problem, refused;
    // Only the form's own submission carries submit=1; a first opening just shows the empty form.
    if (param(r, "submit") == QLatin1String("1")) {
        const QString pwd = param(r, "payPwd");
        // The rule check comes before the match check, so a password that breaks the rule is
        // reported on payPwd even when both entries agree.
        if (!acceptablePayPassword(pwd)) {
            problem = QStringLiteral("支付密码须为%1").arg(kPayPasswordRule);
            refused = QStringLiteral("payPwd");
        } else if (pwd != param(r, "confirmPwd")) {
            problem = QStringLiteral("两次输入的密码不一致");
            refused = QStringLiteral("confirmPwd");
        }
        if (problem.isEmpty()) {
            // Storing also clears the lock flag, so a new password unlocks a locked account.
            a.payPassword = pwd;
            a.payPasswordLocked = false;
            // Outcome 1 goes with each success message here; refusals use kRefused.
            return outcomePage(title, 1, modify ? QStringLiteral("支付密码修改成功") : QStringLiteral("支付密码设置成功"));
        }
    }
    // Reached on a first opening and on a refused submission; the password fields are not filled
    // back in.
    return SandboxServer::page(200, title, pageForm(r, r.path, fields, problem, refused, QStringLiteral("确定")));
}

// --- Identity verification (the name is checked, the depository account opened) --

SandboxReply realnameIdentify(const SandboxRequest &r, SandboxState &state, SandboxAccount &a)
{
    const QString title = QStringLiteral("实名认证");
    // A stored real name marks the payment account as opened, and addBankPage checks the same
    // field.
    if (!a.realName.isEmpty())
        return outcomePage(title, kRefused, QStringLiteral("您已开通支付账户"));
    const QString name = param(r, "realname");
    const QString idCard = param(r, "card_id");
    QString problem, refused;
    // These checks run on every opening, not only on submit, so a first visit without a name shows
    // the form with the name prompt. The name is checked before the ID number.
    if (name.isEmpty()) {
        problem = QStringLiteral("请输入姓名");
        refused = QStringLiteral("realname");
    } else if (!validIdNumber(idCard, state.now())) {
        problem = idCard.isEmpty() ? QStringLiteral("请输入身份证号") : kBadIdNumber;
        refused = QStringLiteral("card_id");
    }
    // Refused: the name and the number come back to be put right here.
    if (!problem.isEmpty()) {
        const QList<FormField> fields{
            typedField(QStringLiteral("realname"), QStringLiteral("姓名"), name),
            typedField(QStringLiteral("card_id"), QStringLiteral("身份证号"), idCard, QStringLiteral("maxlength=\"18\"")),
        };
        return SandboxServer::page(200, title, pageForm(r, r.path, fields, problem, refused, QStringLiteral("确认开通支付账户")));
    }
    // With a valid name and number but no submit=1, a confirmation step shows both. The number is
    // masked as its first four characters, ten asterisks and its last four, so 110101199003071234
    // becomes 1101**********1234. The submitting request must still carry realname and card_id,
    // since they are checked again before anything is stored.
    if (param(r, "submit") != QLatin1String("1")) {
        const QString shown = QStringLiteral("<p>姓名：<span id=\"name\">%1</span></p>\n<p>身份证号：%2</p>\n")
                                  .arg(esc(name), esc(idCard.left(4) + QStringLiteral("**********") + idCard.right(4)));
        return SandboxServer::page(200, title, shown + pageForm(r, r.path, {}, {}, {}, QStringLiteral("确认开通支付账户")));
    }
    // Name and number are stored only after passing the same checks on the submitting request.
    a.realName = name;
    a.idCard = idCard;
    return outcomePage(title, 1, QStringLiteral("支付账户开通成功"));
}

// --- Binding a bank card through the depository channel ----------------------

SandboxReply addBankPage(const SandboxRequest &r, SandboxState &state, SandboxAccount &a)
{
    const QString title = QStringLiteral("绑卡");
    // Binding requires an opened payment account, that is, a stored real name.
    if (a.realName.isEmpty())
        return outcomePage(title, kRefused, QStringLiteral("请先开通支付账户"));
    // Options for the bank picker pair each bank's integer id, as text, with its name, in the
    // market list's order; the submitted bankId stays selected when the form is redrawn.
    QList<QPair<QString, QString>> banks;
    for (const QJsonValue &bank : state.market.banks) {
        const QJsonObject b = bank.toObject();
        banks.append({QString::number(b.value("id").toInteger()), b.value("name").toString()});
    }
    const QList<FormField> fields{
        choiceField(QStringLiteral("bankId"), QStringLiteral("银行"), selectOptions(banks, param(r, "bankId"))),
        typedField(QStringLiteral("bank_no"), QStringLiteral("银行卡号"), param(r, "bank_no"),
                   QStringLiteral("inputmode=\"numeric\" maxlength=\"19\"")),
    };
    QString problem, refused;
    if (param(r, "submit") == QLatin1String("1")) {
        // Spaces are stripped before the check, so "6222 0212 3456 7890" counts as 16 digits and
        // is stored without spaces.
        const QString number = param(r, "bank_no").remove(QLatin1Char(' '));
        static const QRegularExpression cardNumber(QStringLiteral("^\\d{16,19}$"));
        // A bankId that matches no market bank is the first refusal, ahead of the format and
        // duplicate checks.
        const std::optional<QJsonObject> bank = findIn(state.market.banks, "id", param(r, "bankId"));
        if (!bank) {
            problem = QStringLiteral("请选择银行");
            refused = QStringLiteral("bankId");
        } else if (!cardNumber.match(number).hasMatch()) {
            problem = QStringLiteral("银行卡号格式错误");
            refused = QStringLiteral("bank_no");
        } else if (findIn(a.bankCards, "cardNumber", number)) {
            problem = QStringLiteral("该银行卡已绑定");
            refused = QStringLiteral("bank_no");
        }
        if (problem.isEmpty()) {
            // The stored record's hidden form keeps four digits at each end, so 6222021234567890
            // becomes "6222 **** **** 7890". The disable flag and the real-time limit are the same
            // fixed values for every card.
            a.bankCards.append(QJsonObject{
                {"logoPicUrl", bankLogoPath(*bank)},
                {"cardNumber", number},
                {"bankName", bank->value("name")},
                {"hiddenCardNumber", number.left(4) + QStringLiteral(" **** **** ") + number.right(4)},
                {"bankId", bank->value("id")},
                {"canBeDisabled", 1},
                {"realTimeLimit", 50000},
            });
            return outcomePage(title, 1, QStringLiteral("绑卡成功"));
        }
    }
    // The holder's name is masked by replacing its first character with an asterisk, so a
    // two-character name shows as an asterisk followed by its second character.
    const QString holder = QStringLiteral("<p>持卡人：%1</p>\n").arg(esc(QStringLiteral("*") + a.realName.mid(1)));
    return SandboxServer::page(200, title, holder + pageForm(r, r.path, fields, problem, refused, QStringLiteral("确认绑卡")));
}

// --- Plain pages, opened with the bare API address ---------------------------

SandboxReply noticePage(const SandboxRequest &r, SandboxState &state)
{
    // nid picks the content: "notice" lists the market's notices and "helpCenter" shows a fixed
    // list of questions; any other value, or none, gets a 404.
    const QString nid = param(r, "nid");
    if (nid == QLatin1String("notice")) {
        QString items;
        for (const QJsonValue &value : state.market.notices) {
            const QJsonObject notice = value.toObject();
            // createTime is read as seconds since the epoch and shown as a local date without the
            // time.
            const QString date = QDateTime::fromSecsSinceEpoch(notice.value("createTime").toInteger())
                                     .toString(QStringLiteral("yyyy-MM-dd"));
            items += QStringLiteral("<li><b>%1</b><br><small>%2</small></li>\n")
                         .arg(esc(notice.value("noticeName").toString()), date);
        }
        return SandboxServer::page(200, QStringLiteral("公告"), QStringLiteral("<ul id=\"notices\">\n%1</ul>").arg(items));
    }
    if (nid == QLatin1String("helpCenter")) {
        return SandboxServer::page(
            200, QStringLiteral("帮助中心"),
            QStringLiteral("<dl id=\"help\">\n"
                           "<dt>如何开通支付账户？</dt><dd>在“我的账户”中进入“账户与安全”，选择“支付账户”，填写姓名、身份证号和银行卡号即可开通。</dd>\n"
                           "<dt>充值多久到账？</dt><dd>快捷充值实时到账，银行转账充值以银行处理时间为准。</dd>\n"
                           "<dt>提现需要手续费吗？</dt><dd>手续费以提现页面显示为准，一般在1至2个工作日内到账。</dd>\n"
                           "<dt>忘记登录密码怎么办？</dt><dd>在登录页点击“忘记密码”，通过手机验证码重新设置。</dd>\n"
                           "</dl>"));
    }
    return errorPage(404, QStringLiteral("页面不存在"), QStringLiteral("您访问的页面不存在"));
}

SandboxReply legalPage(const SandboxRequest &, SandboxState &)
{
    return SandboxServer::page(
        200, QStringLiteral("注册协议"),
        QStringLiteral("<div id=\"terms\">\n"
                       "<p>欢迎您注册成为Quorvel平台用户。在注册前，请您仔细阅读本协议的全部内容。</p>\n"
                       "<p>一、您应保证注册时提供的手机号码真实、有效，并妥善保管您的账户和密码。</p>\n"
                       "<p>二、您在平台上的出借行为应遵守法律法规，资金由第三方存管机构存管。</p>\n"
                       "<p>三、平台将依法保护您的个人信息，未经您同意不会向第三方披露。</p>\n"
                       "<p>四、出借有风险，请您根据自身风险承受能力谨慎决策。</p>\n"
                       "</div>"));
}

SandboxReply invitationPage(const SandboxRequest &r, SandboxState &)
{
    return SandboxServer::page(
        200, QStringLiteral("邀请注册"),
        QStringLiteral("<p id=\"invite\">您的好友邀请您加入Quorvel（邀请人编号：%1）。</p>\n"
                       "<p>下载Quorvel应用，使用手机号注册，即可开始出借。</p>")
            .arg(esc(param(r, "inviter"))));
}

// --- Agreements ---------------------------------------------------------------
// One page per kind, the record's id (when the link carries one) as the
// agreement's number. Plain pages: they show no figures of the investor.

struct Agreement {
    const char *path;
    const char *title;
    const char *numberPrefix;
    const char *clauses;
};

// Each entry becomes one unsigned route in registerWebPageRoutes. The clauses are UTF-8 HTML
// inserted unescaped, and the prefix leads the agreement number.
const Agreement kAgreements[] = {
    {"/protocol/invest.html", "投资协议", "QV-INV-",
     "<p>甲方（出借人）通过Quorvel平台向乙方（借款人）出借资金，双方就借款事宜达成如下协议：</p>\n"
     "<p>一、出借金额、年化利率、借款期限及还款方式以甲方投资时项目页面所示为准。</p>\n"
     "<p>二、乙方按约定的还款计划向甲方支付本金和利息，回款直接进入甲方的平台账户。</p>\n"
     "<p>三、甲方持有的债权在满足平台规则时可转让给其他出借人。</p>\n"
     "<p>四、出借资金由第三方存管机构存管，平台不归集、不挪用出借人资金。</p>\n"},
    {"/protocol/transfer.html", "债权转让协议", "QV-TRF-",
     "<p>转让人将其通过Quorvel平台持有的债权（部分）转让给受让人，双方约定如下：</p>\n"
     "<p>一、转让的债权本金、折让率及转让价格以转让发布时页面所示为准。</p>\n"
     "<p>二、受让人支付转让价格及当期已产生的利息后，所转让债权项下的权利自成交时起归受让人所有。</p>\n"
     "<p>三、平台按成交金额向转让人收取转让手续费，自转让所得中扣除。</p>\n"
     "<p>四、转让未成交的部分，转让人可在成交前撤回。</p>\n"},
    {"/protocol/bond.html", "债权受让协议", "QV-BND-",
     "<p>受让人通过Quorvel平台受让转让人持有的债权，双方约定如下：</p>\n"
     "<p>一、受让的债权本金、折让及应付利息以购买时页面所示为准。</p>\n"
     "<p>二、受让人自成交时起按原借款的还款计划收取所受让债权的本金和利息。</p>\n"
     "<p>三、受让的债权在满足平台规则时可再次转让。</p>\n"
     "<p>四、出借有风险，受让人应根据自身风险承受能力谨慎决策。</p>\n"},
};

SandboxServer::Handler agreementPage(const Agreement &agreement)
{
    // The Agreement is copied into the handler; its pointers refer to string literals, so the copy
    // stays valid.
    return [agreement](const SandboxRequest &r, SandboxState &) {
        QString body = QStringLiteral("<div id=\"agreement\">\n");
        // The number line appears only when the link carries an id: id=42 on the invest agreement
        // shows QV-INV-42. Only the id is escaped, because the prefix is a constant.
        if (!param(r, "id").isEmpty())
            body += QStringLiteral("<p id=\"number\">协议编号：%1%2</p>\n")
                        .arg(QLatin1String(agreement.numberPrefix), esc(param(r, "id")));
        body += QString::fromUtf8(agreement.clauses) + QStringLiteral("</div>");
        return SandboxServer::page(200, QString::fromUtf8(agreement.title), body);
    };
}

// --- The pages the home page's banners link to ------------------------------

SandboxReply newcomerPage(const SandboxRequest &, SandboxState &state)
{
    QString items;
    for (const QJsonValue &value : state.market.products) {
        const QJsonObject p = value.toObject();
        // Only products whose newbieOnly is 1 are listed; an empty list still shows the headline.
        if (p.value("newbieOnly").toInt() != 1)
            continue;
        // A timeType of "1" reads timeLimit as days; any other value reads it as months.
        const bool days = p.value("timeType").toString() == QLatin1String("1");
        // The two-argument arg fills %1 and %2 at once, and each later single arg fills the lowest
        // placeholder left, so the term, unit and minimum amount land in %3, %4 and %5. apr is
        // shown with two decimals, so 12.5 becomes 12.50.
        items += QStringLiteral("<li><b>%1</b>：年化%2%，期限%3%4，%5元起投</li>\n")
                     .arg(esc(p.value("name").toString()), QString::number(p.value("apr").toDouble(), 'f', 2))
                     .arg(p.value("timeLimit").toInt())
                     .arg(days ? QStringLiteral("天") : QStringLiteral("个月"))
                     .arg(p.value("minAmount").toInt());
    }
    return SandboxServer::page(200, QStringLiteral("新手专享"),
                               QStringLiteral("<h1 id=\"headline\">新手专享 年化13%</h1>\n"
                                              "<p>注册后首次出借可投新手专享项目，每位用户限投一次。</p>\n"
                                              "<ul id=\"products\">\n%1</ul>").arg(items));
}

SandboxReply invitePage(const SandboxRequest &, SandboxState &)
{
    return SandboxServer::page(200, QStringLiteral("邀请好友"),
                               QStringLiteral("<h1 id=\"headline\">邀请好友 共享红包</h1>\n"
                                              "<p>在“更多”中分享您的邀请链接，好友注册并完成首次出借后，您与好友各得一个红包。</p>\n"
                                              "<p>红包可在“我的账户 → 我的红包”中查看，投资时抵扣。</p>"));
}

SandboxReply escrowPage(const SandboxRequest &, SandboxState &)
{
    return SandboxServer::page(200, QStringLiteral("资金存管"),
                               QStringLiteral("<h1 id=\"headline\">资金由乾多多托管</h1>\n"
                                              "<p>出借人的资金存放在第三方支付机构乾多多开立的托管账户中，平台不经手用户资金。</p>\n"
                                              "<p>充值、提现、出借与回款均通过托管账户完成，每一笔资金往来都可在“资金记录”中查询。</p>"));
}

} // namespace

void registerWebPageRoutes(SandboxServer &server)
{
    // Serves the return page raw rather than through SandboxServer::page, so its own document,
    // link and click script stay intact.
    server.addRoute(QStringLiteral("/sandbox/return.html"), [](const SandboxRequest &, SandboxState &) {
        return SandboxReply{200, QByteArray(kReturnPage), QStringLiteral("text/html; charset=utf-8")};
    });
    // Served at whatever path formScriptPath gives, so the route and that path stay in step.
    server.addRoute(SandboxServer::formScriptPath(), [](const SandboxRequest &, SandboxState &) {
        return SandboxReply{200, SandboxServer::formScript(), QStringLiteral("text/javascript; charset=utf-8")};
    });

    // Opened with the bare API address (no common parameters, no signature).
    server.addPageRoute(QStringLiteral("/wx/open/app_notice.html"), noticePage, false);
    // The false argument registers these paths without the signature check that signed pages get.
    server.addPageRoute(QStringLiteral("/app/extra/legal.html"), legalPage, false);
    server.addPageRoute(QStringLiteral("/wx/register.html"), invitationPage, false);
    server.addPageRoute(QStringLiteral("/activity/newcomer.html"), newcomerPage, false);
    server.addPageRoute(QStringLiteral("/activity/invite.html"), invitePage, false);
    server.addPageRoute(QStringLiteral("/about/escrow.html"), escrowPage, false);
    // One unsigned route per agreement entry, each handler built from its own entry.
    for (const Agreement &agreement : kAgreements)
        server.addPageRoute(QLatin1String(agreement.path), agreementPage(agreement), false);

    // Signed pages of the logged-in investor.
    server.addPageRoute(QStringLiteral("/app/paypwd/vtqPayPwd.html"), signedPage(QStringLiteral("支付密码"), vtqPayPwd));
    // Registered with the signature check and wrapped by signedPage, so a logged-in investor is
    // also required before the page function runs.
    server.addPageRoute(QStringLiteral("/app/account/realnameIdentify.html"),
                        signedPage(QStringLiteral("实名认证"), realnameIdentify));
    server.addPageRoute(QStringLiteral("/app/account/addBank.html"), signedPage(QStringLiteral("绑卡"), addBankPage));
}
