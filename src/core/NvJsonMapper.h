#pragma once

// JSON-to-model mapper.
//
// A model is a plain struct with public members, described in one line with
//   BOOST_DESCRIBE_STRUCT(Model, (), (member1, member2, ...))
// Each member's name is its JSON key, spelled exactly as the server sends it.
// What a member accepts follows from its type:
//   QString                  text; a number becomes its decimal text (64-bit
//                            integers keep every digit), true/false become "1"/"0"
//   std::optional<X>         missing or null gives nullopt; otherwise as X
//   qint64, qint32, double   a number, a numeric text ("12"), or true/false;
//                            fractions are cut towards zero for the integers
//   bool                     true/false, a number (non-zero is true), or a text
//                            that starts with Y, y, T, t or a digit 1-9
//   QDateTime                seconds since 1970 UTC, as a number or numeric text
//   std::vector<Model>       an array of objects, each mapped onto Model; an
//                            element that is an array contributes its elements,
//                            any other element is skipped; one failing element
//                            fails the whole model
//   QJsonArray, QJsonObject  taken unchanged
//   Yuan, Percent, TimeValue and the other checked numbers (NvCheckedNumber.h)
//                            read as a double and checked against the type's
//                            range before an integral type cuts the fraction
//                            (WholeYuan refuses one); a value outside the
//                            range fails the model with ModelRejected
//   a described struct       a nested object
// Every member that is not std::optional is required: missing, null or not
// convertible means no model (KeyOrTypeError), and so does an object that the
// model's own refusesJson() refuses. Keys the model does not declare are ignored.

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "core/NvCheckedNumber.h"

#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace NvJson {

// The codes of a failed mapping. They never collide with transport errors:
// the error object turns any of 1..5 into "数据转换错误".
enum MapError : int {
    NoError = 0,
    KeyOrTypeError = 1, // required key missing or null, or a value of the wrong kind
    BadResponse = 2,    // left to the network layer (an answer that is no JSON document)
    InvalidJsonText = 3,
    ModelRejected = 4,  // a checked number (NvCheckedNumber.h) out of its range: data that do not map
    NoInput = 5,
};

namespace detail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
inline constexpr bool IsModel = boost::describe::has_describe_members<T>::value;
template <class T> struct IsChecked : std::false_type {};
template <class T, class R> struct IsChecked<Checked<T, R>> : std::true_type {};

// Scalar readers. They read a value where it sits in its object or array
// (no copy of it), are given one that is not null and return false when it
// cannot be converted.
bool read(QJsonValueConstRef value, QString &out);
bool read(QJsonValueConstRef value, qint64 &out);
bool read(QJsonValueConstRef value, qint32 &out);
bool read(QJsonValueConstRef value, double &out);
bool read(QJsonValueConstRef value, bool &out);
bool read(QJsonValueConstRef value, QDateTime &out);
bool read(QJsonValueConstRef value, QJsonArray &out);
bool read(QJsonValueConstRef value, QJsonObject &out);

QJsonValue write(const QString &value);
QJsonValue write(qint64 value);
QJsonValue write(qint32 value);
QJsonValue write(double value);
QJsonValue write(bool value);
QJsonValue write(const QDateTime &value);
QJsonValue write(const QJsonArray &value);
QJsonValue write(const QJsonObject &value);

template <class T> int readObject(const QJsonObject &object, T &out);
template <class T> QJsonObject writeObject(const T &model);

template <class T>
int appendElements(const QJsonArray &array, std::vector<T> &out)
{
    for (const QJsonValueConstRef element : array) {
        switch (element.type()) {
        case QJsonValue::Object:
            // Read in place: on a failure the whole list is dropped.
            if (const int error = readObject(element.toObject(), out.emplace_back()))
                return error;
            break;
        case QJsonValue::Array:
            if (const int error = appendElements(element.toArray(), out))
                return error;
            break;
        default:
            break;
        }
    }
    return NoError;
}

// `value` is not null.
template <class T>
int readValue(QJsonValueConstRef value, T &out)
{
    static_assert(!std::is_same_v<T, float>, "money and rates are double, never float");
    if constexpr (IsVector<T>::value) {
        static_assert(IsModel<typename T::value_type>, "typed lists hold described models");
        if (!value.isArray())
            return KeyOrTypeError;
        out.clear();
        return appendElements(value.toArray(), out);
    } else if constexpr (IsModel<T>) {
        if (!value.isObject())
            return KeyOrTypeError;
        return readObject(value.toObject(), out);
    } else if constexpr (IsChecked<T>::value) {
        // The range is judged on the number as sent, before any cut to a
        // whole number: -0.01 yuan is no amount, not 0.
        double number = 0;
        if (!read(value, number))
            return KeyOrTypeError;
        if (!T::accepts(number))
            return ModelRejected;
        if constexpr (std::is_integral_v<typename T::value_type>) {
            const double whole = std::trunc(number);
            if (T::wholeOnly && whole != number)
                return ModelRejected;
            out = static_cast<typename T::value_type>(whole);
        } else {
            out = number;
        }
        return NoError;
    } else {
        return read(value, out) ? NoError : KeyOrTypeError;
    }
}

// A member whose key the object lacks, or holds null.
template <class T>
int readAbsent(T &out)
{
    if constexpr (IsOptional<T>::value) {
        out.reset();
        return NoError;
    } else {
        return KeyOrTypeError;
    }
}

template <class T>
int readMember(QJsonValueConstRef value, T &out)
{
    if (value.isNull())
        return readAbsent(out);
    if constexpr (IsOptional<T>::value) {
        typename T::value_type inner{};
        if (const int error = readValue(value, inner))
            return error;
        out = std::move(inner);
        return NoError;
    } else {
        return readValue(value, out);
    }
}

// A model's member names in sorted order, built at compile time, and the
// member a key names.
template <class T>
struct MemberNames {
    using Members = boost::describe::describe_members<T, boost::describe::mod_public>;
    static constexpr unsigned count = unsigned(boost::mp11::mp_size<Members>::value);
    struct Entry {
        std::string_view name;
        unsigned index = 0; // in declaration order
    };
    static constexpr std::array<Entry, count> sorted = [] {
        std::array<Entry, count> table{};
        unsigned i = 0;
        boost::mp11::mp_for_each<Members>([&](auto member) {
            table[i] = {std::string_view(member.name), i};
            ++i;
        });
        std::sort(table.begin(), table.end(), [](const Entry &a, const Entry &b) { return a.name < b.name; });
        return table;
    }();

    static bool equal(std::string_view name, QStringView key)
    {
        if (name.size() != size_t(key.size()))
            return false;
        for (size_t i = 0; i < name.size(); ++i) {
            if (char16_t(uchar(name[i])) != key[qsizetype(i)].unicode())
                return false;
        }
        return true;
    }

    static bool less(const Entry &entry, QStringView key)
    {
        const size_t n = std::min(entry.name.size(), size_t(key.size()));
        for (size_t i = 0; i < n; ++i) {
            const char16_t a = char16_t(uchar(entry.name[i]));
            const char16_t b = key[qsizetype(i)].unicode();
            if (a != b)
                return a < b;
        }
        return entry.name.size() < size_t(key.size());
    }

    // The declaration index of the member named `key`, or count. `next` is
    // where the following key is looked for first: an object keeps its keys
    // sorted, so that a key of the model usually sits right after the last.
    static unsigned find(QStringView key, unsigned &next)
    {
        if (next < count && equal(sorted[next].name, key))
            return sorted[next++].index;
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), key, less);
        if (at == sorted.end() || !equal(at->name, key))
            return count;
        next = unsigned(at - sorted.begin()) + 1;
        return at->index;
    }
};

template <class T>
int readObject(const QJsonObject &object, T &out)
{
    static_assert(IsModel<T>, "describe the model with BOOST_DESCRIBE_STRUCT");
    using Names = MemberNames<T>;
    // One pass over the object's keys finds where each member's value sits
    // (the first of keys held twice, as QJsonObject::value finds it); keys
    // the model does not declare cost one look-up each.
    std::array<qsizetype, Names::count> at;
    at.fill(-1);
    const QJsonObject::const_iterator begin = object.constBegin();
    const QJsonObject::const_iterator end = object.constEnd();
    unsigned next = 0;
    for (QJsonObject::const_iterator it = begin; it != end; ++it) {
        const unsigned m = Names::find(it.key(), next);
        if (m < Names::count && at[m] < 0)
            at[m] = it - begin;
    }
    // Then the members in the order they are declared, so that the first one
    // that fails names the error, each read where it sits.
    int error = NoError;
    unsigned index = 0;
    boost::mp11::mp_for_each<typename Names::Members>([&](auto member) {
        const unsigned i = index++;
        if (error != NoError)
            return;
        error = at[i] < 0 ? readAbsent(out.*member.pointer) : readMember((begin + at[i]).value(), out.*member.pointer);
    });
    // A model may refuse a value that its member's type would take but that
    // means something else to it (static bool refusesJson(const QJsonObject &)).
    if constexpr (requires { { T::refusesJson(object) } -> std::convertible_to<bool>; }) {
        if (error == NoError && T::refusesJson(object))
            error = KeyOrTypeError;
    }
    return error;
}

template <class T>
QJsonValue writeValue(const T &value)
{
    if constexpr (IsVector<T>::value) {
        QJsonArray array;
        for (const auto &item : value)
            array.append(writeObject(item));
        return array;
    } else if constexpr (IsModel<T>) {
        return writeObject(value);
    } else if constexpr (IsChecked<T>::value) {
        return write(value.value);
    } else {
        return write(value);
    }
}

template <class T>
QJsonObject writeObject(const T &model)
{
    static_assert(IsModel<T>, "describe the model with BOOST_DESCRIBE_STRUCT");
    using Members = boost::describe::describe_members<T, boost::describe::mod_public>;
    QJsonObject object;
    boost::mp11::mp_for_each<Members>([&](auto member) {
        const auto &field = model.*member.pointer;
        using Field = std::decay_t<decltype(field)>;
        if constexpr (IsOptional<Field>::value) {
            if (field)
                object.insert(QLatin1String(member.name), writeValue(*field));
        } else {
            object.insert(QLatin1String(member.name), writeValue(field));
        }
    });
    return object;
}

inline void setError(int *error, int code)
{
    if (error)
        *error = code;
}

// Trims the text and parses it; sets the code and returns nothing on failure.
std::optional<QJsonObject> parseObjectText(const QByteArray &text, int *error);

} // namespace detail

// Maps a JSON object onto a model. Undefined or null input gives NoInput, any
// other non-object KeyOrTypeError.
template <class T>
std::optional<T> fromJson(const QJsonValue &value, int *error = nullptr)
{
    if (value.isUndefined() || value.isNull()) {
        detail::setError(error, NoInput);
        return std::nullopt;
    }
    if (!value.isObject()) {
        detail::setError(error, KeyOrTypeError);
        return std::nullopt;
    }
    T model{};
    const int code = detail::readObject(value.toObject(), model);
    detail::setError(error, code);
    if (code != NoError)
        return std::nullopt;
    return model;
}

// Maps the JSON text of an object. Empty or blank text gives NoInput, text
// that is not JSON InvalidJsonText, JSON that is not an object KeyOrTypeError.
template <class T>
std::optional<T> fromJsonText(const QByteArray &text, int *error = nullptr)
{
    const std::optional<QJsonObject> object = detail::parseObjectText(text, error);
    if (!object)
        return std::nullopt;
    return fromJson<T>(QJsonValue(*object), error);
}

// The JSON object of a model: the inverse of fromJson (nullopt members are left out).
template <class T>
QJsonObject toJson(const T &model)
{
    return detail::writeObject(model);
}

} // namespace NvJson
