#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class ImageView;
class QLabel;

// The empty-state view of the app's tables: a picture and a line of text,
// from the nib "CustomEmptyView". Widgets: "emptyImage", "emptyLabel".
class CustomEmptyView : public QWidget
{
    Q_OBJECT
public:
    explicit CustomEmptyView(QWidget *parent = nullptr);

    void updateViewImage(const QImage &image, const QString &description);

    // Outlets (bound by the nib).
    QPointer<ImageView> emptyImage;
    QPointer<QLabel> emptyLabel;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void awakeFromNib();
    QPointer<QWidget> m_content;
};
