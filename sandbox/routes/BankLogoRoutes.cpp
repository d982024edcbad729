// The banks' logos, served by the sandbox itself so that a card shows its
// bank's picture on a machine without internet: a disc in the bank's colour
// with its short code in white, drawn here and written as a PNG.
#include "Routes.h"
#include "RouteSupport.h"

#include <QByteArray>
#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cmath>

using namespace SandboxRoutes;

namespace {

constexpr int kLogoSize = 80; // the card list shows it at 40 points: two pixels a point

// Capital letters in a 5 x 7 grid, a row a byte, the leftmost column the bit 0x10.
const quint8 kGlyphs[26][7] = {
    {0x0e, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}, // A
    {0x1e, 0x11, 0x11, 0x1e, 0x11, 0x11, 0x1e}, // B
    {0x0e, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0e}, // C
    {0x1e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1e}, // D
    {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x1f}, // E
    {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x10}, // F
    {0x0e, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0f}, // G
    {0x11, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}, // H
    {0x0e, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0e}, // I
    {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0c}, // J
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, // K
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f}, // L
    {0x11, 0x1b, 0x15, 0x15, 0x11, 0x11, 0x11}, // M
    {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}, // N
    {0x0e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e}, // O
    {0x1e, 0x11, 0x11, 0x1e, 0x10, 0x10, 0x10}, // P
    {0x0e, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0d}, // Q
    {0x1e, 0x11, 0x11, 0x1e, 0x14, 0x12, 0x11}, // R
    {0x0f, 0x10, 0x10, 0x0e, 0x01, 0x01, 0x1e}, // S
    {0x1f, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}, // T
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e}, // U
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0a, 0x04}, // V
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0a}, // W
    {0x11, 0x11, 0x0a, 0x04, 0x0a, 0x11, 0x11}, // X
    {0x11, 0x11, 0x0a, 0x04, 0x04, 0x04, 0x04}, // Y
    {0x1f, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1f}, // Z
};

// The banks' own colours, near enough; any other bank is grey.
quint32 bankColour(const QString &nid)
{
    static const QHash<QString, quint32> colours{
        {QStringLiteral("ICBC"), 0xc7000b}, {QStringLiteral("ABC"), 0x009a73}, {QStringLiteral("BOC"), 0x8c1b2f},
        {QStringLiteral("CCB"), 0x0a5eb0},  {QStringLiteral("CMB"), 0xe05a10}, {QStringLiteral("BCOM"), 0x1f3a93},
    };
    return colours.value(nid.toUpper(), 0x888888);
}

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 v)
{
    QByteArray out(4, '\0');
    qToBigEndian(v, out.data());
    return out;
}

QByteArray pngChunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

// The logo as 8-bit RGBA rows: the disc with a soft edge, the code centred
// on it as large as fits (a whole number of pixels per grid cell).
QByteArray logoPixels(const QString &nid)
{
    const quint32 colour = bankColour(nid);
    QString code;
    for (const QChar c : nid.toUpper()) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            code += c;
    }
    code.truncate(4);
    const int n = int(code.size());
    const int scale = n == 0 ? 1 : std::clamp(60 / (6 * n - 1), 1, 6);
    const int textWidth = n == 0 ? 0 : (6 * n - 1) * scale;
    const int left = (kLogoSize - textWidth) / 2;
    const int top = (kLogoSize - 7 * scale) / 2;
    auto inText = [&](int x, int y) {
        if (x < left || y < top || x >= left + textWidth || y >= top + 7 * scale)
            return false;
        const int column = (x - left) / scale;
        const int letter = column / 6;
        const int gx = column % 6;
        const int gy = (y - top) / scale;
        return gx < 5 && (kGlyphs[code.at(letter).unicode() - 'A'][gy] & (0x10 >> gx)) != 0;
    };

    QByteArray rows;
    rows.reserve(kLogoSize * (1 + 4 * kLogoSize));
    const double centre = kLogoSize / 2.0;
    for (int y = 0; y < kLogoSize; ++y) {
        rows.append('\0'); // no filter
        for (int x = 0; x < kLogoSize; ++x) {
            const double distance = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
            const double cover = std::clamp(centre - distance + 0.5, 0.0, 1.0);
            const bool white = inText(x, y);
            rows.append(char(white ? 0xff : (colour >> 16) & 0xff));
            rows.append(char(white ? 0xff : (colour >> 8) & 0xff));
            rows.append(char(white ? 0xff : colour & 0xff));
            rows.append(char(qRound(cover * 255)));
        }
    }
    return rows;
}

QByteArray logoPng(const QString &nid)
{
    QByteArray header = bigEndian(kLogoSize) + bigEndian(kLogoSize);
    header.append(char(8));    // bits per sample
    header.append(char(6));    // RGBA
    header.append(3, '\0');    // deflate, adaptive filtering, not interlaced
    // qCompress gives a zlib stream behind four bytes of length.
    const QByteArray deflated = qCompress(logoPixels(nid), 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", deflated)
        + pngChunk("IEND", QByteArray());
}

} // namespace

void registerBankLogoRoutes(SandboxServer &server)
{
    const auto guard = server.state().lock();
    for (const QJsonValue v : server.state().market.banks) {
        const QJsonObject bank = v.toObject();
        const QByteArray png = logoPng(bank.value("nid").toString());
        server.addRoute(bankLogoPath(bank), [png](const SandboxRequest &, SandboxState &) {
            return SandboxReply{200, png, QStringLiteral("image/png")};
        });
    }
}
