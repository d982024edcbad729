#pragma once

// What masking reads, counted (NvLogMask::charactersRead()). The scanner and
// the decoding of escapes read a text only through a CountedText: each
// character read is counted, and a stretch handed to a look-up or a match
// (a key's kind, a kept shape, a separator) is counted by its length. The
// description of maps and answers adds its key look-ups and what it writes.
// A CountedText keeps its count and adds it to the thread's total once, when
// it ends: counting costs an addition a read.

#include <QStringView>

namespace NvLogMask::Reads {

inline thread_local qint64 g_total = 0;

inline void add(qint64 characters) { g_total += characters; }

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

    // The text for a look-up that reads a few characters at one place by a
    // bound of its own (the Chinese keys of free text): one read.
    QStringView forLookUp() const
    {
        ++m_read;
        return m_text;
    }

private:
    QStringView m_text;
    mutable qint64 m_read = 0;
};

} // namespace NvLogMask::Reads
