#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

// How the client reads numbers and flags out of loosely typed values: a number
// is taken as it is, a text is read from its start the way Foundation's
// scanners read it (leading white space skipped, optional sign, then as many
// characters as form a number; the rest ignored). Shared by the dictionary
// getters, the number checks of the form fields and the calculators.
namespace TextScan {

struct IntegerScan
{
    bool ok = false;     // at least one digit was read
    qint64 value = 0;    // clamped to the 64-bit range
    qsizetype end = 0;   // position after the last character read
};

struct DoubleScan
{
    bool ok = false;
    double value = 0.0;
    qsizetype end = 0;
};

// The value of a hexadecimal digit (0-9, a-f, A-F), or -1.
int hexDigit(QChar c);
qsizetype skipSpaces(QStringView text, qsizetype from = 0);
IntegerScan scanInteger(QStringView text, qsizetype from = 0);
DoubleScan scanDouble(QStringView text, qsizetype from = 0);

// A text reads as yes when, after white space, an optional sign and leading
// zeros, it begins with Y, y, T, t or a digit 1 to 9.
bool textIsTrue(QStringView text);

// Values without a numeric reading (missing, null, lists, dictionaries, data)
// read as 0 / no.
// Whether a value of this type is a number (an integer of any width, a
// floating point).
bool isNumericType(int typeId);
bool toBool(const QVariant &value);
qint64 toInteger(const QVariant &value);
double toDouble(const QVariant &value);

// The value's description as Foundation's "%@" prints it: a text unchanged,
// a number as its shortest decimal text, a flag as 1 or 0, null as "<null>",
// lists and dictionaries as compact JSON.
QString description(const QVariant &value);

} // namespace TextScan
