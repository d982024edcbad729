#include "NvLogMask.h"

#include <algorithm>
#include <cstdio>
#include <limits>

// One message, one entry: control characters escaped, the line cut between
// characters and between escapes, and Qt's own messages sent the same way.

namespace NvLogMask {

namespace {

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}

// How a control character is written: "\n", "\r", "\t", or "\u" and four hex digits.
qsizetype escapedLength(QChar c) { return c == u'\n' || c == u'\r' || c == u'\t' ? 2 : 6; }

void appendEscaped(QString &out, QChar c)
{
    if (c == u'\n')
        out += QLatin1String("\\n");
    else if (c == u'\r')
        out += QLatin1String("\\r");
    else if (c == u'\t')
        out += QLatin1String("\\t");
    else
        out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
}

} // namespace

QString oneLine(const QString &text) { return oneLine(text, std::numeric_limits<qsizetype>::max()); }

QString oneLine(const QString &text, qsizetype limit, bool *whole)
{
    const qsizetype n = text.size();
    limit = std::max<qsizetype>(limit, 0);
    // Read only as far as the line can reach.
    const qsizetype reach = std::min(n, limit);
    qsizetype plain = 0;
    while (plain < reach && !isControl(text.at(plain)))
        ++plain;
    if (plain == n) {
        if (whole)
            *whole = true;
        return text;
    }
    QString out;
    out.reserve(std::min(limit, n + 16));
    qsizetype at = 0;
    while (at < n) {
        const QChar c = text.at(at);
        const bool control = isControl(c);
        // A character and its escape are written whole, or not at all.
        const qsizetype units = !control && c.isHighSurrogate() && at + 1 < n && text.at(at + 1).isLowSurrogate() ? 2 : 1;
        const qsizetype width = control ? escapedLength(c) : units;
        if (out.size() + width > limit)
            break;
        if (control)
            appendEscaped(out, c);
        else
            out.append(text.constData() + at, units);
        at += units;
    }
    if (whole)
        *whole = at == n;
    return out;
}

QString logLine(const QString &message, bool maskedAlready)
{
    // Only what the line keeps is masked: a long message costs no more than a
    // short one.
    bool maskedWhole = true;
    bool lineWhole = true;
    QString text = oneLine(maskedAlready ? message : maskedText(message, kMaximumLineCharacters, &maskedWhole),
                           kMaximumLineCharacters, &lineWhole);
    if (!maskedWhole || !lineWhole)
        text += kCutNote;
    return text;
}

namespace {

QString noted(const QString &text, bool whole) { return whole ? text : text + kCutNote; }

} // namespace

QString maskedTextForLine(const QString &text, qsizetype limit)
{
    bool whole = true;
    const QString masked = maskedText(text, limit, &whole);
    return noted(masked, whole);
}

QString maskedUrlForLine(const QString &url, qsizetype limit) { return maskedTextForLine(url, limit); }

QString describeMaskedForLine(const QJsonValue &value, qsizetype limit)
{
    bool whole = true;
    const QString text = describeMasked(value, limit, &whole);
    return noted(text, whole);
}

QString describeMaskedForLine(const QVariantMap &parameters, qsizetype limit)
{
    bool whole = true;
    const QString text = describeMasked(parameters, limit, &whole);
    return noted(text, whole);
}

namespace {

QtMessageHandler g_next = nullptr;

void maskingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString text = logLine(message);
    if (g_next) {
        g_next(type, context, text);
        return;
    }
    fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, text)));
    fflush(stderr);
}

} // namespace

void installMessageFilter()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_next = qInstallMessageHandler(maskingHandler);
}

} // namespace NvLogMask
