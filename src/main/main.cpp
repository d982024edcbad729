#include "platform/Settings.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QWidget window;
    window.setFixedSize(Settings::windowSize());
    window.show();
    return app.exec();
}
