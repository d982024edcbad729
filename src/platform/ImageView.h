#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

// An image view: draws its image in one of the platform's content modes,
// optionally clipped to rounded corners (a circle for avatars), and loads an
// image from a URL through ImageDownloader, showing the placeholder until it
// arrives. A newer setImageUrl()/setImage() always wins over an older answer.
class ImageView : public QWidget
{
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

    explicit ImageView(QWidget *parent = nullptr);

    void setImage(const QImage &image);   // also cancels a URL still loading
    QImage image() const { return m_image; }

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
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void display(const QImage &image);

    QImage m_image;
    QUrl m_url;
    quint64 m_generation = 0;
    ContentMode m_mode = ContentMode::ScaleToFill;
    qreal m_radius = 0;
    bool m_pressed = false;
};
