// The product facade's paths: banners, newest loans, the loan list with
// detail and investments, the transfer market with detail and purchases.
// Public: no login needed.
#include "Routes.h"
#include "RouteSupport.h"
#include "SandboxLedger.h"

#include <QJsonObject>

using namespace SandboxRoutes;

namespace {

// A product as the lists carry it: publication time in seconds, kind as a number.
QJsonObject listItem(const QJsonObject &p)
{
    // Only these keys are copied, so nothing else on the product reaches a list item. A key the
    // product lacks inserts an undefined value, which QJsonObject drops, so it stays absent.
    QJsonObject item;
    for (const char *key : {"id", "uuid", "name", "apr", "amount", "timeType", "timeLimit", "progress", "status",
                            "minAmount", "remainAmount", "directional", "recommended", "type", "newbieOnly",
                            "logonRequired"})
        item.insert(QLatin1String(key), p.value(QLatin1String(key)));
    // These two lines overwrite the copied fields: addTime goes from milliseconds to whole seconds
    // (12345678 becomes 12345), and newbieOnly goes from a number to a boolean.
    item.insert("addTime", p.value("addTime").toInteger() / 1000);
    item.insert("newbieOnly", p.value("newbieOnly").toInt() != 0);
    return item;
}

// A banner picture: a diagonal two-colour gradient with light stripes, as an
// uncompressed 24-bit BMP (every client decodes it without plug-ins).
QByteArray bannerPicture(quint32 from, quint32 to)
{
    constexpr int width = 750;
    constexpr int height = 400;
    // Each BMP row is padded to a multiple of four bytes: 750 pixels of 3 bytes make 2250, rounded
    // up to 2252.
    const int rowBytes = (width * 3 + 3) & ~3;
    // The pixels follow 54 bytes of headers (14 file, 40 info). The array starts zero-filled, so
    // any header field not set below stays zero.
    QByteArray bmp(54 + rowBytes * height, '\0');
    auto put32 = [&bmp](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char((v >> (8 * i)) & 0xff);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, quint32(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    // A positive height stores rows bottom-up, so y 0 is the picture's bottom row.
    put32(22, height);
    bmp[26] = 1;
    bmp[28] = 24;
    put32(34, quint32(rowBytes * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // t runs from 0 at one corner to 1148/1150 at the opposite one, which gives the
            // diagonal blend.
            const double t = double(x + y) / (width + height);
            // Stripes are 60-pixel bands along the other diagonal, one lit in every four. The 4000
            // offset keeps x - y positive (its least value is -399), so the division and modulo
            // only see positive numbers.
            const bool stripe = ((x - y + 4000) / 60) % 4 == 0;
            int at = 54 + y * rowBytes + x * 3;
            // from and to hold 0xRRGGBB, so taking the low byte first matches the byte order of
            // BMP pixels.
            for (int c = 0; c < 3; ++c) { // blue, green, red
                const int a = int((from >> (8 * c)) & 0xff);
                const int b = int((to >> (8 * c)) & 0xff);
                int v = int(a + (b - a) * t);
                if (stripe)
                    v = std::min(255, v + 24);
                bmp[at + c] = char(v);
            }
        }
    }
    return bmp;
}

QJsonArray listItems(const QJsonArray &products)
{
    QJsonArray out;
    for (const QJsonValue v : products)
        out.append(listItem(v.toObject()));
    return out;
}

} // namespace

void registerProductRoutes(SandboxServer &server)
{
    server.addRoute("/app/index/banner.html", [&server](const SandboxRequest &, SandboxState &state) {
        // Pictures and pages the sandbox serves itself: its own address in front.
        return SandboxServer::ok(withOwnAddresses(QJsonObject{{"banner_list", state.market.banners}}, server.baseUrl()));
    });

    const struct {
        const char *path;
        quint32 from;
        quint32 to;
    } pictures[] = {{"/images/banner/newcomer.bmp", 0x5687be, 0x8cd4f5},
                    {"/images/banner/invite.bmp", 0xe0ab5a, 0xfa5e5e},
                    {"/images/banner/escrow.bmp", 0x3a6ea5, 0x5fb89a}};
    // Each picture is built once, at registration, and its bytes are captured by the route, so a
    // request only sends the stored copy.
    for (const auto &picture : pictures) {
        const QByteArray bytes = bannerPicture(picture.from, picture.to);
        server.addRoute(QLatin1String(picture.path), [bytes](const SandboxRequest &, SandboxState &) {
            return SandboxReply{200, bytes, QStringLiteral("image/bmp")};
        });
    }

    server.addRoute("/app/index/newestBorrow.html", [](const SandboxRequest &, SandboxState &state) {
        QJsonArray recommended;
        // Only products whose recommended equals 1 are listed, in the market's order and without
        // paging.
        for (const QJsonValue v : state.market.products) {
            if (v.toObject().value("recommended").toInt() == 1)
                recommended.append(listItem(v.toObject()));
        }
        return SandboxServer::ok(QJsonObject{{"recommendedBorrowList", recommended}});
    });

    server.addRoute("/app/invest/investList.html", [](const SandboxRequest &r, SandboxState &state) {
        if (auto bad = require(r, {"page"}))
            return *bad;
        const NumberField page = readPage(r);
        if (auto bad = refusalOf(page))
            return *bad;
        // The whole product list is turned into list items before paging, so each page carries the
        // list shape.
        return SandboxServer::ok(SandboxState::page(listItems(state.market.products), int(page.value)));
    });

    server.addRoute("/app/invest/detail.html", [](const SandboxRequest &r, SandboxState &state) {
        if (auto bad = requireFilled(r, {"uuid"}))
            return *bad;
        std::optional<QJsonObject> p = findIn(state.market.products, "uuid", param(r, "uuid"));
        if (!p)
            return notFound(QStringLiteral("产品"));
        // tenderTimes is the number of recorded investments under the product's id; an id without
        // any gives 0.
        p->insert("tenderTimes", state.market.tenders.value(p->value("id").toString()).size());
        // type goes out as a string here, so 2 becomes "2".
        p->insert("type", QString::number(p->value("type").toInt()));
        // Whether the investor asking may invest in it (a newcomers' product
        // is not for one who has lent before).
        const SandboxAccount *investor = r.userId.isEmpty() ? nullptr : &state.account(r.userId);
        p->insert("canTender", canTender(*p, investor) ? 1 : 0);
        return SandboxServer::ok(productAnswer(*p, state.now()));
    });

    server.addRoute("/app/invest/tenderList.html", [](const SandboxRequest &r, SandboxState &state) {
        if (auto bad = require(r, {"page", "id"}))
            return *bad;
        const NumberField page = readPage(r);
        if (auto bad = refusalOf(page))
            return *bad;
        // The product must exist before its investments are paged; a known id without any
        // investments gives an empty page.
        if (!findIn(state.market.products, "id", param(r, "id")))
            return notFound(QStringLiteral("产品"));
        return SandboxServer::ok(SandboxState::page(state.market.tenders.value(param(r, "id")), int(page.value)));
    });

    // Newest first, the investors' own offers among the others: everyone
    // sees every offer (buying one's own is refused at the purchase).
    server.addRoute("/app/bond/bondList.html", [](const SandboxRequest &r, SandboxState &state) {
        if (auto bad = require(r, {"page"}))
            return *bad;
        const NumberField page = readPage(r);
        if (auto bad = refusalOf(page))
            return *bad;
        QJsonArray claims;
        for (const MarketClaim &c : marketClaims(state))
            claims.append(sandboxClaimAnswer(c.claim, state.now()));
        return SandboxServer::ok(SandboxState::page(claims, int(page.value)));
    });

    server.addRoute("/app/bond/detail.html", [](const SandboxRequest &r, SandboxState &state) {
        if (auto bad = requireFilled(r, {"uuid", "id"}))
            return *bad;
        const std::optional<MarketClaim> c = findMarketClaim(state, param(r, "id"));
        // Both keys must agree: an id whose claim has another uuid is answered as not found, the
        // same as an unknown id.
        if (!c || c->claim.value("uuid").toString() != param(r, "uuid"))
            return notFound(QStringLiteral("债权"));
        // The detail's status: 0 open, 1 transfer complete, whatever the list says.
        QJsonObject detail = sandboxClaimAnswer(c->claim, state.now());
        // For example, remainAmount 0 gives "1" and 500.5 gives "0".
        detail.insert("status", detail.value("remainAmount").toDouble() > 0 ? "0" : "1");
        // tenderTimes counts the purchase logs kept under the claim's id.
        detail.insert("tenderTimes", state.market.claimLogs.value(detail.value("id").toString()).size());
        return SandboxServer::ok(detail);
    });

    server.addRoute("/app/bond/tenderList.html", [](const SandboxRequest &r, SandboxState &state) {
        if (auto bad = require(r, {"page", "id", "uuid"}))
            return *bad;
        const NumberField page = readPage(r);
        if (auto bad = refusalOf(page))
            return *bad;
        const std::optional<MarketClaim> c = findMarketClaim(state, param(r, "id"));
        if (!c || c->claim.value("uuid").toString() != param(r, "uuid"))
            return notFound(QStringLiteral("债权"));
        // The logs come newest first, because each purchase prepends its entry.
        return SandboxServer::ok(SandboxState::page(state.market.claimLogs.value(param(r, "id")), int(page.value)));
    });
}
