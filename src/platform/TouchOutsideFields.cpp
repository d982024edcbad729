#include "TouchOutsideFields.h"

#include "TextField.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Sees the presses the area's children leave to it: a control accepts its
// own, so only touches beside the controls reach here.
class TouchOutsideFieldsFilter : public QObject
{
public:
    TouchOutsideFieldsFilter(QWidget *area, std::function<void()> touched)
        : QObject(area), m_area(area), m_touched(std::move(touched))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_area && event->type() == QEvent::MouseButtonPress) {
            if (m_touched)
                m_touched();
            else
                TextField::resignAllIn(m_area);
        }
        return false;
    }

private:
    QPointer<QWidget> m_area;
    std::function<void()> m_touched;
};

} // namespace

namespace TouchOutsideFields {

void install(QWidget *area, std::function<void()> touched)
{
    if (area)
        area->installEventFilter(new TouchOutsideFieldsFilter(area, std::move(touched)));
}

} // namespace TouchOutsideFields
