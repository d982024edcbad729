/*
 * Keeps a process-wide registry of named storyboards. Each one maps scene identifiers to
 * controller factories and also keeps registration order and one initial scene. Registering a
 * scene creates its storyboard on first use. Instantiation calls the scene's factory and names the
 * result after the identifier when it has no object name.
 */
#include "Storyboard.h"

#include "ViewController.h"

#include <QHash>

namespace {

struct Board {
    QHash<QString, Storyboard::Factory> scenes;
    QStringList order;
    QString initial;
};

QHash<QString, Board> &boards()
{
    static QHash<QString, Board> b;
    return b;
}

} // namespace

void Storyboard::registerScene(const QString &storyboard, const QString &identifier, Factory factory, bool initial)
{
    Board &board = boards()[storyboard];
    // Re-registering an identifier replaces its factory but keeps its first place in the order; a
    // later initial registration moves the initial scene to it.
    if (!board.scenes.contains(identifier))
        board.order.append(identifier);
    board.scenes.insert(identifier, std::move(factory));
    if (initial)
        board.initial = identifier;
}

bool Storyboard::hasScene(const QString &storyboard, const QString &identifier)
{
    const auto it = boards().constFind(storyboard);
    return it != boards().cend() && it->scenes.contains(identifier);
}

bool Storyboard::hasStoryboard(const QString &storyboard) { return boards().contains(storyboard); }

ViewController *Storyboard::instantiate(const QString &storyboard, const QString &identifier)
{
    const auto it = boards().constFind(storyboard);
    if (it == boards().cend() || !it->scenes.contains(identifier)) {
        qWarning("Storyboard: no scene \"%s\" in storyboard \"%s\"", qPrintable(identifier), qPrintable(storyboard));
        return nullptr;
    }
    const Factory factory = it->scenes.value(identifier);
    // An empty factory yields nullptr without the warning above.
    ViewController *controller = factory ? factory() : nullptr;
    if (controller && controller->objectName().isEmpty())
        controller->setObjectName(identifier);
    return controller;
}

ViewController *Storyboard::instantiateInitial(const QString &storyboard)
{
    const QString initial = initialScene(storyboard);
    if (initial.isEmpty()) {
        qWarning("Storyboard: \"%s\" has no initial scene", qPrintable(storyboard));
        return nullptr;
    }
    return instantiate(storyboard, initial);
}

// value() on an unknown storyboard returns an empty Board, so the answer is an empty string, which
// instantiateInitial warns about.
QString Storyboard::initialScene(const QString &storyboard) { return boards().value(storyboard).initial; }

QStringList Storyboard::scenes(const QString &storyboard) { return boards().value(storyboard).order; }

QStringList Storyboard::storyboards() { return boards().keys(); }

void Storyboard::clear() { boards().clear(); }
