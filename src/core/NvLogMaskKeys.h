#pragma once

// Reading a key: its writing normalised (percent-escapes at any depth, full
// width, invisible characters), its parts (a form's nested fields however
// bracketed, a path's parts, tags), its words (case, separators, digits,
// scripts, joined words), and what the rows of NvLogMaskKeyRows.h say of
// its value. Every rule of a key's kind reads the key through this one reading.

#include "NvLogMaskRules.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace NvLogMask::Reads {
class CountedText;
}

namespace NvLogMask::Rules {

// What a key says of its value, read from the key alone.
enum class Kind : quint8 { Plain, Secret, LoginName };
enum class Kept : quint8 { Nothing, Time, Count, Record, Amount, Term, Lifetime };
struct KeyKind
{
    Kind kind = Kind::Plain;
    Kept kept = Kept::Nothing;
    bool password = false;
    // Whether it names a card's check code, whose value is three or four digits ("cvv 123").
    bool checkCode = false;
    bool result = false;
    // Whether the key is a source file's name ("card.go"): no key where its
    // line's number follows it (kSourceFileExtensions).
    bool sourceFile = false;
    // Whether the key is an answer's message ("msg", "errMsg").
    bool message = false;
    // Whether the key's first word is a code's, and whether it is that word alone.
    bool opensWithCode = false;
    bool bareCode = false;
    // Whether the field that decides is one word ("exp", "user.expiry"; not
    // "couponExpire"): an expiry's key of one word may hold any number.
    bool bare = false;
    // Whether the value is worth looking for.
    bool matters() const { return kind != Kind::Plain || kept == Kept::Time || kept == Kept::Record || kept == Kept::Amount; }
};

bool sameWord(QStringView word, Spelling spelling);
// A key as the rows read it: its parts ("user[[pwd]]" holds "user" and
// "pwd", "data.bank.code" three), each as its words in lower case ("paypin":
// "pay", "pin"; "mfaCode2": "mfa", "code", "2").
QList<QStringList> keyWords(QStringView key);
KeyKind keyKind(QStringView key);
// keyKind() through a small cache: a hostile text repeats its keys, and a
// look-up costs less than the verdict.
KeyKind cachedKeyKind(QStringView key);
KeyKind cachedKeyKind(const Reads::CountedText &key);
// keyKind() through the same cache, for a map's member keys: counted as
// keyKind() counts, whether the cache held the key or not.
KeyKind memberKeyKind(QStringView key);
// The kind of a key written in two words apart ("Error Code").
KeyKind keyKindOfWords(const Reads::CountedText &first, const Reads::CountedText &second);
// Whether a key's first word is a code's ("Code", "CodeValue"), so that the
// Chinese words written before it may say what it codes ("订单Code"); whether
// it is that word alone, so that the word before it may ("Error Code").
bool opensWithCode(const Reads::CountedText &key);
bool isBareCode(const Reads::CountedText &key);
bool sameWord(const Reads::CountedText &word, Spelling spelling);
// Whether a key names a password, read from that family's rows alone.
bool namesPassword(QStringView key);


} // namespace NvLogMask::Rules
