#pragma once

#include <QImage>
#include <QString>

// The account tab's images, property lists and sample answers (myaccount.qrc).
namespace MyAccountResources {

void init();
// A resource of the app by file name: ":/myaccount/<name>".
QString path(const QString &fileName);

} // namespace MyAccountResources
