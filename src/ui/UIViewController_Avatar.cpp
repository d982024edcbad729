/*
 * Adds avatar choosing to any ViewController. An action sheet opens the image picker, and half a
 * second after an image arrives it is saved under Documents as a 93 x 93 JPEG thumbnail, read back
 * and passed to the controller's delegate. The path, image and delegate for each controller live
 * in a named AvatarState child object that stateOf finds or creates. Getters on a controller that
 * never stored anything return empty values without attaching a state, and the state is deleted
 * together with its controller.
 */
#include "ui/UIViewController_Avatar.h"

#include "platform/AlertController.h"
#include "platform/AppHome.h"
#include "platform/ImagePicker.h"
#include "platform/MainQueue.h"
#include "platform/ViewController.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QPainter>

namespace {

// The object name that marks the state child; stateOf finds the child by it.
const char kStateName[] = "nvAvatarState";

// The values attached to a controller: a child object, gone with the controller.
class AvatarState : public QObject
{
public:
    // Setting the name in the constructor means every state object can be found by findChild.
    explicit AvatarState(QObject *parent) : QObject(parent) { setObjectName(QLatin1String(kStateName)); }
    QString filePathName;
    QImage image;
    AvatarControlDelegate *delegate = nullptr;
};

// Getters pass create = false so that reading never attaches a state. The const_cast is needed
// because a QObject parent must be non-const to take ownership.
AvatarState *stateOf(const ViewController *controller, bool create)
{
    if (!controller)
        return nullptr;
    auto *state = controller->findChild<AvatarState *>(QLatin1String(kStateName), Qt::FindDirectChildrenOnly);
    if (!state && create)
        state = new AvatarState(const_cast<ViewController *>(controller));
    return state;
}

void openPicker(ViewController *controller, ImagePicker::Source source)
{
    // An empty optional or a null image, for example a cancelled pick, is dropped here, so only a
    // real image moves on.
    ImagePicker::pick(source, true, controller->view(), controller, [controller](std::optional<QImage> image) {
        if (image && !image->isNull())
            Avatar::imagePickerDidFinish(controller, *image);
    });
}

} // namespace

namespace Avatar {

void avatarShowActionSheet(ViewController *controller)
{
    if (!controller)
        return;
    auto *sheet = new AlertController(QStringLiteral("请选择头像来源"), QString(), AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("avatarActionSheet"));
    // The sheet's actions hold the controller through QPointer and do nothing if it has been
    // destroyed before a tap.
    QPointer<ViewController> guard(controller);
    // A device without a camera is not offered one.
    if (ImagePicker::isSourceAvailable(ImagePicker::Source::Camera))
        sheet->addAction(QStringLiteral("照相机"), AlertController::ActionStyle::Default, [guard] {
            if (guard)
                actionSheetClickedButtonAtIndex(guard, 0);
        });
    sheet->addAction(QStringLiteral("本地相簿"), AlertController::ActionStyle::Default, [guard] {
        if (guard)
            actionSheetClickedButtonAtIndex(guard, 1);
    });
    // The cancel entry is given no handler of its own here.
    sheet->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel);
    sheet->present();
}

void actionSheetClickedButtonAtIndex(ViewController *controller, int index)
{
    // The index is logged before the null check, so calls that are ignored still show up in the
    // log.
    qDebug().noquote() << QStringLiteral("buttonIndex = [%1]").arg(index);
    if (!controller)
        return;
    if (index == 0) {
        // Camera availability is checked again because this function can also be called directly
        // with index 0.
        if (ImagePicker::isSourceAvailable(ImagePicker::Source::Camera))
            openPicker(controller, ImagePicker::Source::Camera);
    } else if (index == 1) {
        openPicker(controller, ImagePicker::Source::PhotoLibrary);
    }
}

void imagePickerDidFinish(ViewController *controller, const QImage &image)
{
    if (!controller || image.isNull())
        return;
    // The save is deferred by 0.5 with the controller as the context object of the call.
    MainQueue::after(0.5, controller, [controller, image] { saveImage(controller, image); });
}

void saveImage(ViewController *controller, const QImage &image)
{
    if (!controller)
        return;
    const QString path = AppHome::documentPath(QStringLiteral("selfPhoto.jpg"));
    qDebug().noquote() << QStringLiteral("imageFile->>%1").arg(path);
    // Any earlier avatar file is removed before the new one is written.
    if (QFile::exists(path))
        QFile::remove(path);
    // The thumbnail keeps the image's aspect ratio and has transparent margins; JPEG stores no
    // alpha.
    const QImage thumbnail = thumbnailWithImageWithoutScale(image, QSize(93, 93));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Quality 100 is the highest setting for Qt's JPEG writer.
    thumbnail.save(&buffer, "JPEG", 100);
    AppHome::writeFileAtomically(path, jpeg);

    // Reading the file back means the state and the delegate get exactly what is on disk, the
    // decoded JPEG rather than the ARGB thumbnail.
    const QImage readBack(path);
    AvatarState *state = stateOf(controller, true);
    state->image = readBack;
    state->filePathName = path;
    if (state->delegate)
        state->delegate->avatarControlAvatarDidSaved(controller, readBack, path);
}

QImage thumbnailWithImageWithoutScale(const QImage &image, const QSize &size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    const qreal W = size.width();
    const qreal H = size.height();
    const qreal w = image.width();
    const qreal h = image.height();
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF target;
    // For a 93 x 93 target and a 200 x 100 image, 1 is not greater than 2, so the else branch
    // draws a band 93 wide and 46.5 high at y 23.25. A 100 x 200 image instead gives 46.5 wide at
    // x 23.25.
    if (W / H > w / h)
        target = QRectF((W - H * w / h) / 2, 0, H * w / h, H);
    else
        target = QRectF(0, (H - W * h / w) / 2, W, W * h / w);
    painter.drawImage(target, image);
    painter.end();
    return out;
}

QImage scaleFromImage(const QImage &image, const QSize &size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    // The aspect ratio is ignored: a 200 x 100 image becomes square when the size is square.
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString avatarFilePathName(const ViewController *controller)
{
    AvatarState *state = stateOf(controller, false);
    return state ? state->filePathName : QString();
}

void setAvatarFilePathName(ViewController *controller, const QString &path)
{
    // Setters create the state on first use, unlike the getters.
    if (AvatarState *state = stateOf(controller, true))
        state->filePathName = path;
}

QImage avatarImage(const ViewController *controller)
{
    AvatarState *state = stateOf(controller, false);
    return state ? state->image : QImage();
}

void setAvatarImage(ViewController *controller, const QImage &image)
{
    if (AvatarState *state = stateOf(controller, true))
        state->image = image;
}

AvatarControlDelegate *avatarControlDelegate(const ViewController *controller)
{
    AvatarState *state = stateOf(controller, false);
    return state ? state->delegate : nullptr;
}

void setAvatarControlDelegate(ViewController *controller, AvatarControlDelegate *delegate)
{
    if (AvatarState *state = stateOf(controller, true))
        state->delegate = delegate;
}

} // namespace Avatar
