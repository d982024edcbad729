#pragma once

#include "ImageDownloader.h"

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <optional>

// An image view: draws its image in one of the platform's content modes,
// optionally clipped to rounded corners (a circle for avatars), and loads an
// image from a URL through ImageDownloader, showing the placeholder until it
// arrives. A newer setImageUrl()/setImage() always wins over an older answer.
//
// A picture from a URL is decoded to the size the view shows it (its size
// times the screen's pixel ratio, never more than the picture has): image()
// may then be smaller than the picture, which it stands for in the layout.
// When the view grows, or its content mode needs more of the picture, it asks
// for a larger decode and keeps the one it has until that comes.
class ImageView : public QWidget
{
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

    explicit ImageView(QWidget *parent = nullptr);

    void setImage(const QImage &image);   // also cancels a URL still loading
    QImage image() const { return m_image; } // as decoded
    // The picture's size in points, laid out by the content mode.
    QSizeF imageSize() const { return m_imageSize; }

    void setImageUrl(const QUrl &url, const QImage &placeholder = {});
    QUrl imageUrl() const { return m_url; }

    void setContentMode(ContentMode mode);
    ContentMode contentMode() const { return m_mode; }

    // Like the platform's image view, touches pass through to what lies
    // beneath unless interaction is enabled; then a click emits tapped().
    void setUserInteractionEnabled(bool enabled);
    bool isUserInteractionEnabled() const;

    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_radius; }

    // The rectangle the image is drawn into for the given mode (may reach
    // outside the widget for aspect-fill; drawing is clipped to the widget).
    static QRectF targetRect(const QSizeF &imageSize, const QRectF &bounds, ContentMode mode);

    QSize sizeHint() const override;

Q_SIGNALS:
    void imageChanged();
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void display(const QImage &image, const QSizeF &size);
    // How the view draws its picture now; none while it has no area.
    std::optional<ImageDownloader::Fit> fitNow() const;
    // Asks for the URL's picture as large as the view now shows it, unless
    // what it has, or has asked for, is enough.
    void loadSharpEnough();

    QImage m_image;
    QSizeF m_imageSize;
    QUrl m_url;
    quint64 m_generation = 0;
    std::optional<ImageDownloader::Fit> m_asked; // the largest fit asked for the URL
    bool m_showsUrl = false;                    // m_image is the URL's picture
    ContentMode m_mode = ContentMode::ScaleToFill;
    qreal m_radius = 0;
    bool m_pressed = false;
};
