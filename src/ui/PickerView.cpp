/*
 * A full-window dimmed overlay with a bottom sheet holding a picker wheel, loaded from the
 * registered nib by initWithDelegate(). showInViewController() attaches it to the controller's
 * host and animates the dim to half and the sheet up. A button tag, a background tap or an outside
 * close reports the chosen index to the delegate, then slides the sheet down before hiding.
 * m_closing blocks any second answer while the sheet leaves.
 */
#include "ui/PickerView.h"

#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/Nib.h"
#include "platform/PickerWheel.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "ui/UiNibs.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

PickerView::PickerView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PickerView"));
}

void PickerView::setOutlets(PickerWheel *picker, QWidget *sheet)
{
    m_pickerView = picker;
    m_pickerBGView = sheet;
}

PickerView *PickerView::initWithDelegate(PickerViewDelegate *delegate, const QList<QStringList> &components)
{
    if (!Nib::has(QStringLiteral("PickerView")))
        registerUiNibs();
    PickerView *view = nullptr;
    const QList<QObject *> objects = Nib::load(QStringLiteral("PickerView"));
    if (!objects.isEmpty())
        view = qobject_cast<PickerView *>(objects.first());
    if (!view)
        return nullptr;
    // Empty components keep whatever the nib's wheel already holds.
    if (view->m_pickerView && !components.isEmpty())
        view->m_pickerView->setComponents(components);
    view->m_delegate = delegate;

    const QRect bounds = Window::instance()->rect();
    view->setGeometry(bounds);
    view->m_alpha = 0;
    if (view->m_pickerBGView) {
        const int w = view->m_pickerBGView->width();
        // The sheet starts square (w by w) just below the bottom edge with alpha 0, so the first
        // show slides it in from off screen.
        view->m_pickerBGView->setGeometry(0, view->height(), w, w);
    }
    return view;
}

void PickerView::showInViewController(ViewController *controller)
{
    m_closing = false;
    // Placed in its host before it shows: shown on its own first, it would be
    // a window of its own for a moment, and take the activation (and with it
    // the keys) from the app's window.
    if (controller) {
        QWidget *host = controller->navigationController() ? controller->navigationController()->view()
                                                           : controller->view();
        setParent(host);
        setGeometry(host->rect().topLeft().x(), 0, width(), height());
    }
    QWidget::show();
    raise();
    if (controller)
        controller->addPopup(this);
    // For a 667-high view the sheet's top moves from 667 to 467, showing its top 200 pixels, while
    // the dim goes from 0 to 0.5 over 0.35 s.
    animateTo(0.5, height() - 200, false);
}

void PickerView::tapBgView()
{
    if (m_closing)
        return;
    // A background tap always reports index 0.
    m_index = 0;
    if (m_delegate)
        m_delegate->pickerViewClickAtIndex(this);
    dismiss();
}

void PickerView::pickerViewClickButton(int tag)
{
    if (m_closing)
        return;
    m_index = tag;
    if (m_delegate)
        m_delegate->pickerViewClickAtIndex(this);
    dismiss();
}

void PickerView::closeEvent(QCloseEvent *event)
{
    // Closed from outside (its screen changed under it): as its cancel button.
    event->accept();
    pickerViewClickButton(kCancelTag);
}

void PickerView::dismiss()
{
    // Set before the animation starts so taps during the slide-out are ignored;
    // showInViewController() clears it.
    m_closing = true;
    animateTo(0.0, height(), true);
}

void PickerView::animateTo(qreal alpha, int sheetY, bool hideAtEnd)
{
    const qreal fromAlpha = m_alpha;
    const int fromY = m_pickerBGView ? m_pickerBGView->y() : 0;
    Animation::run(
        this, 0.35,
        [this, fromAlpha, alpha, fromY, sheetY](double p) {
            // Linear from the values captured at start, so a dismiss begun during the show slides
            // from wherever the sheet is.
            m_alpha = fromAlpha + (alpha - fromAlpha) * p;
            if (m_pickerBGView) {
                const int w = m_pickerBGView->width();
                m_pickerBGView->setGeometry(0, int(fromY + (sheetY - fromY) * p), w, w);
            }
            update();
        },
        [this, hideAtEnd] {
            // The view stays where it is, hidden; the next choice makes a new sheet.
            if (hideAtEnd)
                hide();
        });
}

void PickerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // For example, alpha 0.5 fills with black at alpha 127.
    painter.fillRect(rect(), QColor(0, 0, 0, int(m_alpha * 255)));
}

void PickerView::mousePressEvent(QMouseEvent *event)
{
    // A tap counts as background only if both press and release fall outside the sheet; with no
    // sheet every point is background.
    m_pressedOnBackground = !(m_pickerBGView && m_pickerBGView->geometry().contains(event->position().toPoint()));
}

void PickerView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool onBackground = !(m_pickerBGView && m_pickerBGView->geometry().contains(event->position().toPoint()));
    if (m_pressedOnBackground && onBackground)
        tapBgView();
    m_pressedOnBackground = false;
}
