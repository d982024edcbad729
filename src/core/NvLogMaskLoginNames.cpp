#include "NvLogMaskLoginNames.h"

#include "NvLogMask.h"
#include "NvLogMaskReads.h"

namespace NvLogMask {

namespace Rules {

QString maskedLoginNameOf(const Reads::CountedText &value)
{
    const QStringView v = RawText::of(value);
    Reads::lookedUp(v, 1); // copied
    return maskedLoginName(v.toString());
}

} // namespace Rules

QString maskedLoginName(const QString &value)
{
    // A phone number used as the name keeps its last four digits, as it does
    // anywhere; a name that only holds a number among other things is a name;
    // a text with marks or blanks in it is no name (its end may be another
    // secret's) and is masked whole. One masked already stays as it is.
    const QString digits = maskedDigits(value);
    const bool number = digits.startsWith(kMask) && digits.size() <= kMask.size() + 5;
    if (number && (digits != value || value.startsWith(kMask)))
        return digits;
    const Reads::CountedText name(value);
    const bool word = name.allOf([](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'-' || c == u'@' || c == u'*'; });
    return word ? maskedPersonal(value) : kMask;
}

} // namespace NvLogMask
