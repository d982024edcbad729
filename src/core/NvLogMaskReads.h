#pragma once

// What masking reads, counted (NvLogMask::charactersRead()). The scanner and
// the decoding of escapes hold a text only as a CountedText, which has no
// way out to the characters but through its counter: each character read is
// counted, each character compared, appended or tested; a stretch of it
// (mid(), left()) is counted as it is read. The look-ups the scanner hands a
// stretch to (a key's kind, a kept shape, a person's number, a separator)
// are the only ones that may see its characters whole (RawText), and each
// counts at its entry what it goes over: the length of the text it is
// handed, once for each pass it makes over it (lookedUp()). So no code of
// the scanner can read a character the counter does not see (the compiler
// refuses it), and a look-up that rereads the rest of a text shows as a cost
// that grows with the text's square. The description of maps and answers
// counts the keys and texts it reads and what it writes.
// A CountedText keeps its count and adds it to the thread's total once, when
// the one of the whole text (not a stretch) ends: counting costs an addition
// a read.
// The functions that read a text whole (the scanner's entry, the decoding of
// escapes, the writing of the masked text) are handed it as a WrittenText,
// whose only way to its characters is a CountedText: only the public entries
// of the mask, which take the caller's QString, ever hold the text itself.

#include <QString>
#include <QStringView>

#include <algorithm>
#include <optional>
#include <string_view>

namespace NvLogMask::Reads {

inline thread_local qint64 g_total = 0;

inline void add(qint64 characters) { g_total += characters; }

// A look-up that goes `passes` times over `text`, counted at its entry.
inline void lookedUp(QStringView text, qint64 passes) { add(text.size() * passes); }

class CountedText;

} // namespace NvLogMask::Reads

namespace NvLogMask::Rules {

using Spelling = std::u16string_view;
struct KeyKind;
struct ChineseKey;
class RawText;

} // namespace NvLogMask::Rules

namespace NvLogMask::Reads {

class CountedText
{
public:
    // The whole of `text`: what is read of it, or of any stretch of it, is
    // added to the thread's count when this ends.
    explicit CountedText(QStringView text) : m_text(text), m_read(&m_own) {}
    CountedText(const CountedText &) = delete;
    CountedText &operator=(const CountedText &) = delete;
    ~CountedText()
    {
        if (m_read == &m_own)
            add(m_own);
    }

    qsizetype size() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }

    QChar at(qsizetype i) const
    {
        ++*m_read;
        return m_text.at(i);
    }

    // [from, from + length), as much of it as the text holds: a stretch read
    // through the same counter, nothing of it read yet.
    CountedText mid(qsizetype from, qsizetype length) const { return CountedText(m_text.mid(from, length), m_read); }
    CountedText left(qsizetype length) const { return mid(0, length); }

    // Compared: the characters of two texts of one length are read.
    bool operator==(QStringView other) const
    {
        *m_read += other.size() == size() ? size() : 0;
        return m_text == other;
    }
    bool operator!=(QStringView other) const { return !(*this == other); }
    bool operator==(const CountedText &other) const
    {
        *other.m_read += other.size() == size() ? size() : 0;
        return *this == other.m_text;
    }
    bool startsWith(QStringView start) const
    {
        *m_read += std::min(size(), start.size());
        return m_text.startsWith(start);
    }
    bool equalsIgnoringCase(QStringView other) const
    {
        *m_read += other.size() == size() ? size() : 0;
        return m_text.compare(other, Qt::CaseInsensitive) == 0;
    }
    // Whether every character, or one, is as `test` says: each read counted.
    template <typename Test> bool allOf(Test &&test) const
    {
        for (qsizetype i = 0; i < size(); ++i) {
            if (!test(at(i)))
                return false;
        }
        return true;
    }
    template <typename Test> bool anyOf(Test &&test) const { return !allOf([&](QChar c) { return !test(c); }); }

    // Written on at the end of `out`, each character read.
    void appendTo(QString &out) const
    {
        *m_read += size();
        out.append(m_text);
    }

private:
    friend class Rules::RawText;
    CountedText(QStringView text, qint64 *read) : m_text(text), m_read(read) {}

    QStringView m_text;
    qint64 m_own = 0;
    qint64 *m_read;
};

// A text handed to masking, held so that nothing reads it but through a
// counter: no character, view or copy of it comes out but by read().
class WrittenText
{
public:
    explicit WrittenText(const QString &text) : m_text(text) {}

    qsizetype size() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }
    // The text, read through a counter of its own.
    CountedText read() const { return CountedText(m_text); }
    // Its first `length` characters, nothing of them read.
    WrittenText left(qsizetype length) const { return WrittenText(m_text.left(length)); }

private:
    QString m_text;
};

} // namespace NvLogMask::Reads

namespace NvLogMask::Rules {

// The only way from a counted text to its characters whole: open to the
// look-ups below alone, each of which counts at its entry what it goes over
// and is then handed the text as a view. The scanner holds no view of the
// text it reads: it goes through these look-ups or through the counter.
class RawText
{
    static QStringView of(const Reads::CountedText &text) { return text.m_text; }

    friend KeyKind cachedKeyKind(const Reads::CountedText &key);
    friend KeyKind keyKindOfWords(const Reads::CountedText &first, const Reads::CountedText &second);
    friend bool sameWord(const Reads::CountedText &word, Spelling spelling);
    friend std::optional<ChineseKey> chineseKeyAt(const Reads::CountedText &text, qsizetype at);
    friend bool isShapedSecret(const Reads::CountedText &word);
    friend bool startsShapedSecret(const Reads::CountedText &word);
    friend qsizetype keyBodyCharacters(const Reads::CountedText &text);
    friend std::optional<QString> base64Text(const Reads::CountedText &run);
    friend qsizetype leadingKeptLength(const KeyKind &kind, const Reads::CountedText &text);
    friend qsizetype currencyAmountLength(const Reads::CountedText &text);
    friend qsizetype leadingTermLength(const KeyKind &kind, const Reads::CountedText &text);
    friend bool keeps(const KeyKind &kind, const Reads::CountedText &value);
    friend bool isResultName(const Reads::CountedText &text);
    friend bool isResultNumber(const Reads::CountedText &text);
    friend qsizetype groupGapLength(const Reads::CountedText &text, bool bracketed);
    friend qsizetype closingXLength(const Reads::CountedText &text);
    friend bool endsAtFraction(const Reads::CountedText &before, qsizetype groupLength, const Reads::CountedText &after);
    friend QString maskedLoginNameOf(const Reads::CountedText &value);
};

} // namespace NvLogMask::Rules
