#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class ViewController;

// Storyboards as tables: per storyboard name, scene identifier -> factory,
// and which scene is the initial one. Features register their scenes from an
// explicit registration function called at start-up (static initialisers in
// static libraries would be dropped by the linker).
class Storyboard
{
public:
    using Factory = std::function<ViewController *()>;

    // Registering an identifier again replaces its factory.
    static void registerScene(const QString &storyboard, const QString &identifier, Factory factory,
                              bool initial = false);
    static bool hasScene(const QString &storyboard, const QString &identifier);
    static bool hasStoryboard(const QString &storyboard);
    // A new controller, or nullptr (with a warning) for an unknown scene. The
    // controller's objectName is the identifier unless the factory named it.
    static ViewController *instantiate(const QString &storyboard, const QString &identifier);
    static ViewController *instantiateInitial(const QString &storyboard);
    static QString initialScene(const QString &storyboard);
    static QStringList scenes(const QString &storyboard);
    // Every storyboard with a scene registered, in no particular order.
    static QStringList storyboards();

    // Forgets every registration (tests).
    static void clear();
};
