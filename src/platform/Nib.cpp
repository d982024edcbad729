/*
 * Keeps one process-wide table from names to nib factories. load() runs the factory registered
 * under a name, and registering a name again replaces its factory.
 */
#include "Nib.h"

#include <QHash>
#include <QObject>

namespace {

QHash<QString, Nib::Factory> &nibs()
{
    static QHash<QString, Nib::Factory> n;
    return n;
}

} // namespace

void Nib::registerView(const QString &name, Factory factory) { nibs().insert(name, std::move(factory)); }

bool Nib::has(const QString &name) { return nibs().contains(name); }

QList<QObject *> Nib::load(const QString &name, QObject *owner)
{
    const auto it = nibs().constFind(name);
    // An empty factory counts as unknown here, though has() answers true.
    if (it == nibs().cend() || !*it) {
        qWarning("Nib: no nib named \"%s\"", qPrintable(name));
        return {};
    }
    return (*it)(owner);
}

void Nib::clear() { nibs().clear(); }
