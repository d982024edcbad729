#pragma once

#include <QImage>

#include <functional>
#include <optional>

class QObject;
class QWidget;

// Lets the user pick a picture. The photo library is a file dialog for
// images; the camera exists only when Settings::cameraAvailable() says so (the
// desktop stand-in then offers the same file dialog). With allowsEditing the
// picture is cropped to its centred square, as the phone's editor leaves it.
// The answer comes later, on the main thread: the image, or nullopt when the
// user cancelled or the source is not available.
//
// Tests switch on the double, which answers with a preset image (as the final,
// already edited picture: it is not cropped) or a cancel.
class ImagePicker
{
public:
    enum class Source { PhotoLibrary, Camera, SavedPhotosAlbum };
    using Callback = std::function<void(std::optional<QImage> image)>;

    static bool isSourceAvailable(Source source);
    static void pick(Source source, bool allowsEditing, QWidget *parent, QObject *context, Callback callback);

    // The centred square of an image (what editing leaves).
    static QImage centredSquare(const QImage &image);

    // --- test double ---
    static void setTestImage(const QImage &image); // turns the double on; a null image answers a cancel
    static void setTestCancel();                   // turns the double on
    static int testPickCount();
    static std::optional<Source> testLastSource();
    static void resetForTests();
};
