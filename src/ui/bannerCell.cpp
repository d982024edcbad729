#include "ui/bannerCell.h"

#include "platform/ImageView.h"

// The shared views' images live in a static library: pull them in on first use.
static void initViewImages()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(uiviews);
        return true;
    }();
    Q_UNUSED(done);
}

QImage bannerCell::placeholderImage(const QString &name)
{
    initViewImages();
    return QImage(QStringLiteral(":/images/%1.svg").arg(name));
}

bannerCell::bannerCell(QWidget *parent)
    : QWidget(parent)
{
    m_image = new ImageView(this);
    m_image->setObjectName(QStringLiteral("image"));
    m_image->setImage(placeholderImage(QStringLiteral("details_loading")));
    m_image->setGeometry(rect());
}

void bannerCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_image->setGeometry(rect());
}
