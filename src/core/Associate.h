#pragma once

#include <QObject>
#include <QVariant>

// Extra values attached to any object, held as long as the object lives. Keys
// are names; an invalid value removes the attachment.
namespace Associate {

inline void setAssociatedObject(QObject *object, const char *key, const QVariant &value)
{
    if (object && key)
        object->setProperty(key, value);
}

inline QVariant getAssociatedObjectForKey(const QObject *object, const char *key)
{
    return object && key ? object->property(key) : QVariant();
}

} // namespace Associate
