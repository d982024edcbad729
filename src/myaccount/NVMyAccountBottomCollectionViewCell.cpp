/*
 * One square of the menu grid: a centred icon above a title. Both labels let mouse events through,
 * so the cell itself sees presses. A left press darkens the square until release, and a release
 * inside the square emits tapped. Its colours and font are overrides applied when cellWithIcon
 * runs.
 */
#include "NVMyAccountBottomCollectionViewCell.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

NVMyAccountBottomCollectionViewCell::NVMyAccountBottomCollectionViewCell(QWidget *parent) : QWidget(parent)
{
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = m_title->font();
    font.setPixelSize(14);
    m_title->setFont(font);
    m_title->setStyleSheet(QStringLiteral("color: #333333;"));
}

void NVMyAccountBottomCollectionViewCell::cellWithIcon(const QImage &icon, const QString &title)
{
    QPixmap pixmap = QPixmap::fromImage(icon);
    // Carries the image's device pixel ratio over, so high-resolution icons are not drawn
    // oversized.
    pixmap.setDevicePixelRatio(icon.devicePixelRatio());
    m_icon->setPixmap(pixmap);
    m_title->setText(title);
    // An invalid colour or a font size of 0 keeps the constructor's #333333 at 14 pixels; setters
    // take effect only on the next cellWithIcon.
    if (m_titleLabelColor.isValid())
        m_title->setStyleSheet(QStringLiteral("color: %1;").arg(m_titleLabelColor.name()));
    if (m_titleLabelFontSize > 0) {
        QFont font = m_title->font();
        font.setPixelSize(qRound(m_titleLabelFontSize));
        m_title->setFont(font);
    }
}

void NVMyAccountBottomCollectionViewCell::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void NVMyAccountBottomCollectionViewCell::setBorderColor(const QColor &color)
{
    m_border = color;
    update();
}

void NVMyAccountBottomCollectionViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Order: fill, press overlay, then border, so the border stays visible while pressed.
    if (m_background.isValid())
        painter.fillRect(rect(), m_background);
    if (m_pressed)
        painter.fillRect(rect(), QColor(0, 0, 0, 18));
    if (m_border.isValid()) {
        // A 0.5-point border; neighbours' borders meet into one thin line.
        QPen pen(m_border);
        pen.setWidthF(1.0);
        painter.setPen(pen);
        painter.drawRect(QRectF(rect()).adjusted(0, 0, -0.5, -0.5));
    }
}

void NVMyAccountBottomCollectionViewCell::resizeEvent(QResizeEvent *)
{
    const int side = qMin(width(), height());
    // Positions come from the shorter side. Example: side 125 puts the icon at y 28 to 64 and the
    // title at y 70 to 92.
    m_icon->setGeometry(0, side / 2 - 34, width(), 36);
    m_title->setGeometry(0, side / 2 + 8, width(), 22);
}

void NVMyAccountBottomCollectionViewCell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    update();
}

void NVMyAccountBottomCollectionViewCell::mouseReleaseEvent(QMouseEvent *event)
{
    // A release without a matching left press is ignored.
    if (!m_pressed)
        return;
    m_pressed = false;
    update();
    // Tapped is emitted only when released inside, so dragging off the square cancels it.
    if (rect().contains(event->position().toPoint()))
        emit tapped();
}
