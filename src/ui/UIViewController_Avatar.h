#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class ViewController;

class AvatarControlDelegate
{
public:
    virtual ~AvatarControlDelegate() = default;
    // A new avatar thumbnail was written to filePathName.
    virtual void avatarControlAvatarDidSaved(ViewController *controller, const QImage &image,
                                             const QString &filePathName)
    {
        Q_UNUSED(controller);
        Q_UNUSED(image);
        Q_UNUSED(filePathName);
    }
};

// Lets any screen offer a new avatar: an action sheet (camera where the
// device has one, photo library), the picker with a square crop, then a
// 93 x 93 JPEG "selfPhoto.jpg" in Documents handed to the screen's delegate.
// The values live on the controller, so they go with it.
namespace Avatar {

// The action sheet; "照相机" only where a camera exists.
void avatarShowActionSheet(ViewController *controller);
// 0 camera, 1 photo library, anything else does nothing.
void actionSheetClickedButtonAtIndex(ViewController *controller, int index);
// The picker's answer: an image is saved 0.5 s later; nullopt (cancel) does nothing.
void imagePickerDidFinish(ViewController *controller, const QImage &image);
void saveImage(ViewController *controller, const QImage &image);

// The image fitted into size, centred, aspect kept, on a clear background.
QImage thumbnailWithImageWithoutScale(const QImage &image, const QSize &size);
// The image stretched to exactly size.
QImage scaleFromImage(const QImage &image, const QSize &size);

QString avatarFilePathName(const ViewController *controller);
void setAvatarFilePathName(ViewController *controller, const QString &path);
QImage avatarImage(const ViewController *controller);
void setAvatarImage(ViewController *controller, const QImage &image);
// Not owned: the screen clears it when it goes away.
AvatarControlDelegate *avatarControlDelegate(const ViewController *controller);
void setAvatarControlDelegate(ViewController *controller, AvatarControlDelegate *delegate);

} // namespace Avatar
