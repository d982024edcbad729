/*
 * Loads app images by name from the "uibase" Qt resource bundle, registering the bundle once on
 * first use and caching each decoded image under the name that was asked for. resolve tries the
 * name as given, then the name with ".svg", then with ".png", after stripping either extension
 * from it. Vector files are decoded at double size.
 */
#include "UiImage.h"

#include <QFile>
#include <QHash>
#include <QImageReader>

static void initUiBaseResources()
{
    // A function-local static initialiser runs exactly once, so the resource is registered a
    // single time, even if several threads call this first.
    static const bool done = [] {
        Q_INIT_RESOURCE(uibase);
        return true;
    }();
    Q_UNUSED(done);
}

namespace UiImage {

namespace {

QString resolve(const QString &name)
{
    if (name.isEmpty())
        return {};
    QString base = name;
    // For "a.png" the base is "a", so the candidates are ":/images/a.png", ":/images/a.svg" and
    // ":/images/a.png" again.
    if (base.endsWith(QLatin1String(".png")) || base.endsWith(QLatin1String(".svg")))
        base.chop(4);
    for (const QString &candidate : {QStringLiteral(":/images/") + name, QStringLiteral(":/images/") + base + QStringLiteral(".svg"),
                                     QStringLiteral(":/images/") + base + QStringLiteral(".png")}) {
        if (QFile::exists(candidate))
            return candidate;
    }
    return {};
}

} // namespace

QImage named(const QString &name)
{
    initUiBaseResources();
    static QHash<QString, QImage> cache;
    const auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    QImage image;
    const QString path = resolve(name);
    if (!path.isEmpty()) {
        QImageReader reader(path);
        if (path.endsWith(QLatin1String(".svg"))) {
            const QSize natural = reader.size();
            if (natural.isValid())
                reader.setScaledSize(natural * 2);
            image = reader.read();
            image.setDevicePixelRatio(2.0);
        } else {
            image = reader.read();
        }
    }
    // Failed loads are not cached, so an unknown name is resolved again on every call.
    if (!image.isNull())
        cache.insert(name, image);
    return image;
}

QPixmap pixmap(const QString &name) { return QPixmap::fromImage(named(name)); }

bool exists(const QString &name)
{
    initUiBaseResources();
    return !resolve(name).isEmpty();
}

} // namespace UiImage
