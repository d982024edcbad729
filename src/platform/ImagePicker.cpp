/*
 * Runs the picker's flow. In test mode the double records the pick and answers with its preset.
 * Otherwise an unavailable source answers nullopt, and an available one opens a non-blocking file
 * dialog; its finished signal reads the chosen file, crops it when editing is asked for, and hands
 * the result to deliver(). Every answer goes through deliver(), which posts it to the main
 * thread's event queue, so no callback runs inside pick() and none runs once a given context is
 * destroyed.
 */
#include "ImagePicker.h"

#include "Settings.h"

#include <QApplication>
#include <QFileDialog>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcPicker, "quorvel.picker")

namespace {

// The double's state, shared by all picks until resetForTests() replaces the whole struct; picks
// and lastSource are updated on every pick while it is enabled.
struct PickerDouble {
    bool enabled = false;
    QImage image;
    int picks = 0;
    std::optional<ImagePicker::Source> lastSource;
};

PickerDouble &pickerDouble()
{
    static PickerDouble d;
    return d;
}

void deliver(QObject *context, ImagePicker::Callback callback, std::optional<QImage> image)
{
    // A null context means there is nothing to guard, so the answer is always delivered; a
    // non-null one is dropped if its object is destroyed before the queued call runs.
    const bool guarded = context != nullptr;
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        qApp,
        [guarded, guard, callback = std::move(callback), image = std::move(image)] {
            if (guarded && guard.isNull())
                return;
            if (callback)
                callback(image);
        },
        Qt::QueuedConnection);
}

} // namespace

bool ImagePicker::isSourceAvailable(Source source)
{
    return source != Source::Camera || Settings::cameraAvailable();
}

QImage ImagePicker::centredSquare(const QImage &image)
{
    if (image.isNull() || image.width() == image.height())
        return image;
    const int side = qMin(image.width(), image.height());
    // Crops the middle: a 400 x 300 image gives a side of 300 taken from (50, 0).
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}

void ImagePicker::pick(Source source, bool allowsEditing, QWidget *parent, QObject *context, Callback callback)
{
    auto &d = pickerDouble();
    if (d.enabled) {
        ++d.picks;
        d.lastSource = source;
        std::optional<QImage> answer;
        if (!d.image.isNull())
            answer = d.image; // the preset stands for what the user finally chose, edited or not
        deliver(context, std::move(callback), answer);
        return;
    }
    if (!isSourceAvailable(source)) {
        qCWarning(lcPicker) << "image source not available";
        deliver(context, std::move(callback), std::nullopt);
        return;
    }

    auto *dialog = new QFileDialog(parent ? parent : QApplication::activeWindow());
    dialog->setObjectName(QStringLiteral("imagePickerDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    dialog->setWindowTitle(source == Source::Camera ? QStringLiteral("照相机") : QStringLiteral("本地相簿"));

    const bool guarded = context != nullptr;
    QPointer<QObject> guard(context);
    auto shared = std::make_shared<Callback>(std::move(callback));
    // Guards against a second finished signal: the shared callback is moved out on the first, so
    // it must not run again.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [=](int result) {
        if (*answered)
            return;
        *answered = true;
        if (guarded && guard.isNull())
            return;
        std::optional<QImage> image;
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty()) {
            QImageReader reader(files.first());
            // Applies the file's transformation metadata, such as orientation, so the image comes
            // out upright.
            reader.setAutoTransform(true);
            const QImage read = reader.read();
            if (read.isNull())
                qCWarning(lcPicker) << "not an image:" << files.first() << reader.errorString();
            else
                image = allowsEditing ? centredSquare(read) : read;
        }
        // Passes the still-live context, or null when none was given, so deliver() checks it once
        // more before the queued call runs.
        deliver(guard.data(), std::move(*shared), image);
    });
    dialog->open();
}

void ImagePicker::setTestImage(const QImage &image)
{
    pickerDouble().enabled = true;
    pickerDouble().image = image;
}

void ImagePicker::setTestCancel() { setTestImage(QImage()); }
int ImagePicker::testPickCount() { return pickerDouble().picks; }
std::optional<ImagePicker::Source> ImagePicker::testLastSource() { return pickerDouble().lastSource; }
void ImagePicker::resetForTests() { pickerDouble() = PickerDouble(); }
