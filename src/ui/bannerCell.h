#pragma once

#include <QImage>
#include <QWidget>

class ImageView;

// One banner page: an image filling the cell, "details_loading" until a picture is set.
class bannerCell : public QWidget
{
    Q_OBJECT
public:
    explicit bannerCell(QWidget *parent = nullptr);
    ImageView *image() const { return m_image; }
    // "details_loading" or "banner_default" from the shared views' images.
    static QImage placeholderImage(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageView *m_image = nullptr;
};
