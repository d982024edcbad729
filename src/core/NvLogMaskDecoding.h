#pragma once

// The text the scanner reads: the written text with its escapes decoded
// (percent-escapes at any depth, HTML's character references, JSON's "\u"),
// each character with where it starts in the written text; and the cuts
// found in that reading made in the written text.

#include "NvLogMaskReads.h"

#include <QList>
#include <QString>

#include <optional>

namespace NvLogMask::Decoding {

// A stretch [from, to) of the text to replace by `with`.
struct Cut
{
    qsizetype from;
    qsizetype to;
    QString with;
};
using Cuts = QList<Cut>;

// The text the mask reads: percent-escapes, HTML's character references and
// JSON's "\u" escapes decoded ("%3D", "&#61;" and "\u003d" are "=",
// "%E5%AF%86%E7%A0%81" and "\u5bc6\u7801" are "密码", "%253D" twice decoded
// "="), each character with the position in the written text
// where it starts. What is found in the reading is masked in the written text,
// whose other characters keep their own spelling; a decoded secret never
// reaches the log. Read through a counter only, as the written text is.
class Reading
{
public:
    // The written text as it stands, nothing decoded.
    explicit Reading(const Reads::WrittenText &written) : m_written(&written) {}
    Reading(QString decoded, QList<qsizetype> origin, QList<quint8> depth)
        : m_decoded(std::move(decoded)), m_origin(std::move(origin)), m_depth(std::move(depth))
    {
    }

    Reads::CountedText read() const { return m_written ? m_written->read() : Reads::CountedText(m_decoded); }
    qsizetype written(qsizetype at) const { return m_origin.isEmpty() ? at : m_origin.at(at); }
    // How many percent-escapes deep the character at `at` of the reading was
    // written: 0 as it stands ("&"), 1 for "%26", 2 for "%2526". A value's own
    // characters are escaped deeper than the marks of the structure holding
    // it ("pwd=Ab%26cd&page=1": the "&" of "%26" is the password's), so only
    // a mark no deeper than the value's separator ends the value. HTML's
    // references and JSON's "\u" escapes are the writing of the text a
    // value stands in, not of the value, and add no depth ("a=1&amp;pwd=x").
    quint8 depth(qsizetype at) const { return m_depth.isEmpty() || at < 0 || at >= m_depth.size() ? 0 : m_depth.at(at); }

private:
    const Reads::WrittenText *m_written = nullptr;
    QString m_decoded;
    QList<qsizetype> m_origin; // empty when nothing was decoded; else the decoded text's size + 1 positions
    QList<quint8> m_depth;     // empty when nothing was decoded; else one a character of the reading
};

// An escape at `at` and what it stands for; length 0 when there is none.
struct Decoded
{
    QString text;
    qsizetype length = 0;
    quint8 depth = 0; // how many percent-escapes deep it was written ("%2526": 2)
};

// The escape that starts at `at`, or a character nobody sees (read as nothing).
Decoded decodedAt(const Reads::CountedText &in, qsizetype at);
// The character an escape at a place reads as, for a look at one character:
// `raw` where none starts, a zero-width space where it stands for a character
// nobody sees (decoded to nothing).
QChar readAs(const Decoded &decoded, QChar raw);
// `text` decoded, three rounds at most; `text` outlives the reading.
Reading readingOf(const Reads::WrittenText &text);
// The written text with the cuts (found in its reading, in order and apart)
// made; nothing when there are none (the text stays as it is).
std::optional<QString> applied(const Reads::WrittenText &text, const Reading &reading, const Cuts &cuts);

} // namespace NvLogMask::Decoding
