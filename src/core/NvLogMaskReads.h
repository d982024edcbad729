#pragma once

// What masking reads, counted (NvLogMask::charactersRead()). The scanner and
// the decoding of escapes read a text only through a CountedText: each
// character read is counted, and a stretch handed on (to a key's kind, a kept
// shape, a separator) is counted by its length. A look-up counts at its entry
// what it goes over: the length of the text it is handed, once for each pass
// it makes over it (lookedUp()); the Chinese keys of free text are read
// through the scanner's CountedText itself. The description of maps and
// answers counts the keys and texts it reads and what it writes. So every
// character any look-up touches is counted, and a look-up that rereads the
// rest of a text shows as a cost that grows with the text's square.
// A CountedText keeps its count and adds it to the thread's total once, when
// it ends: counting costs an addition a read.

#include <QStringView>

namespace NvLogMask::Reads {

inline thread_local qint64 g_total = 0;

inline void add(qint64 characters) { g_total += characters; }

// A look-up that goes `passes` times over `text`, counted at its entry.
inline void lookedUp(QStringView text, qint64 passes) { add(text.size() * passes); }

class CountedText
{
public:
    explicit CountedText(QStringView text) : m_text(text) {}
    CountedText(const CountedText &) = delete;
    CountedText &operator=(const CountedText &) = delete;
    ~CountedText() { add(m_read); }

    qsizetype size() const { return m_text.size(); }

    QChar at(qsizetype i) const
    {
        ++m_read;
        return m_text.at(i);
    }

    // [from, from + length), as much of it as the text holds.
    QStringView mid(qsizetype from, qsizetype length) const
    {
        const QStringView part = m_text.mid(from, length);
        m_read += part.size();
        return part;
    }
    QStringView left(qsizetype length) const { return mid(0, length); }

private:
    QStringView m_text;
    mutable qint64 m_read = 0;
};

} // namespace NvLogMask::Reads
