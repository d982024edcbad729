#pragma once

#include <QList>
#include <QString>

#include <functional>

class QObject;

// Nibs as factories: a name maps to a function that builds the nib's
// top-level objects (usually one widget) and may wire outlets into the owner.
class Nib
{
public:
    using Factory = std::function<QList<QObject *>(QObject *owner)>;

    static void registerView(const QString &name, Factory factory);
    static bool has(const QString &name);
    // The top-level objects, first to last; empty (with a warning) for an unknown nib.
    static QList<QObject *> load(const QString &name, QObject *owner = nullptr);
    static void clear();
};
