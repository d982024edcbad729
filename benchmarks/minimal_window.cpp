// The start-up benchmark's yardstick: the least a Qt Widgets program does to
// show a phone-sized window with one Chinese label.
#include "platform/FirstPaintProbe.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FirstPaintProbe::installIfAsked();
    QLabel label(QStringLiteral("欢迎使用"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(375, 667);
    label.show();
    return app.exec();
}
