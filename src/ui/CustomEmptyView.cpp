/*
 * Builds the empty-state view from the "CustomEmptyView" nib, registering the nibs first if none
 * is known under that name. The first widget the nib returns is kept as content filling the view.
 * Because this view is passed as the owner, the nib builder fills the emptyImage and emptyLabel
 * outlets.
 */
#include "CustomEmptyView.h"

#include "BaseViewNibs.h"
#include "UiImage.h"
#include "platform/ImageView.h"
#include "platform/Nib.h"

#include <QLabel>

CustomEmptyView::CustomEmptyView(QWidget *parent) : QWidget(parent)
{
    if (!Nib::has(QStringLiteral("CustomEmptyView")))
        registerBaseViewNibs();
    const QList<QObject *> objects = Nib::load(QStringLiteral("CustomEmptyView"), this);
    for (QObject *object : objects) {
        auto *widget = qobject_cast<QWidget *>(object);
        // Only the first widget is kept. Every later object, widget or not, is deleted.
        if (widget && !m_content) {
            m_content = widget;
            widget->setParent(this);
            widget->setGeometry(rect());
            widget->show();
        } else {
            delete object;
        }
    }
    // Runs after loading, so the outlets are already bound and the default picture can be set.
    awakeFromNib();
}

void CustomEmptyView::awakeFromNib()
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    if (emptyImage)
        emptyImage->setImage(UiImage::named(QStringLiteral("default")));
}

void CustomEmptyView::updateViewImage(const QImage &image, const QString &description)
{
    if (emptyImage) {
        emptyImage->setImage(image);
        // A null image hides the picture, leaving only the text.
        emptyImage->setVisible(!image.isNull());
    }
    if (emptyLabel)
        emptyLabel->setText(description);
}

void CustomEmptyView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
}
