#include "PopupFocus.h"

#include "TextField.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace {

// Kept on the pop-up while it holds a focus it took: where the focus was
// before. Goes with the pop-up.
class PopupFocusMemory : public QObject
{
public:
    explicit PopupFocusMemory(QWidget *popup) : QObject(popup)
    {
        setObjectName(QStringLiteral("popupFocusMemory"));
    }
    QPointer<QWidget> previous;
    bool holding = false;
};

PopupFocusMemory *memoryOf(QWidget *popup, bool create)
{
    auto *memory = popup->findChild<PopupFocusMemory *>(QStringLiteral("popupFocusMemory"), Qt::FindDirectChildrenOnly);
    if (!memory && create)
        memory = new PopupFocusMemory(popup);
    return memory;
}

// The pop-up holds the focus from now on, and gives it back to `previous`
// when it closes, if it still has it.
void startHolding(QWidget *popup, QWidget *previous)
{
    PopupFocusMemory *memory = memoryOf(popup, true);
    memory->previous = previous;
    memory->holding = true;
}

bool takesTyping(QWidget *widget)
{
    if (!widget->isVisible() || !widget->isEnabled() || widget->focusPolicy() == Qt::NoFocus)
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return !line->isReadOnly();
    if (auto *text = qobject_cast<QTextEdit *>(widget))
        return !text->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    return false;
}

bool holds(const QWidget *popup, const QWidget *widget)
{
    return widget && (widget == popup || popup->isAncestorOf(widget));
}

// The focus of the pop-up's window: the widget keys go to while the window
// is active, and the one that gets them once it is.
QWidget *windowFocus(const QWidget *popup)
{
    return popup->window()->focusWidget();
}

// Ends editing where the focus is now (even in a window that is not active,
// which sends no focus events), and takes the focus away from there.
void letGo(QWidget *widget)
{
    if (auto *field = qobject_cast<TextField *>(widget))
        field->resignFirstResponder();
    if (widget->window()->focusWidget() == widget)
        widget->clearFocus();
}

void focusOn(QWidget *widget)
{
    // A field starts editing even in a window that is not active yet.
    if (auto *field = qobject_cast<TextField *>(widget))
        field->becomeFirstResponder();
    else
        widget->setFocus(Qt::OtherFocusReason);
}

// The pop-up's first field that takes typing, in the order Tab visits them;
// the chain runs through the whole window and comes back round.
QWidget *firstTextInput(QWidget *popup)
{
    QWidget *widget = popup->nextInFocusChain();
    for (int steps = 0; widget && widget != popup && steps < 100000; ++steps) {
        if (popup->isAncestorOf(widget) && takesTyping(widget))
            return widget;
        widget = widget->nextInFocusChain();
    }
    return nullptr;
}

} // namespace

namespace PopupFocus {

void popupShown(QWidget *popup)
{
    if (!popup || !popup->isVisible())
        return;
    QWidget *focus = windowFocus(popup);
    if (holds(popup, focus))
        return;
    QWidget *field = firstTextInput(popup);
    if (!field)
        return;
    startHolding(popup, focus);
    focusOn(field);
}

void takeFocus(QWidget *layer)
{
    if (!layer || !layer->isEnabled())
        return;
    QWidget *focus = windowFocus(layer);
    if (holds(layer, focus))
        return;
    startHolding(layer, focus);
    if (focus)
        letGo(focus);
    QWidget *field = layer->isVisible() ? firstTextInput(layer) : nullptr;
    focusOn(field ? field : layer);
}

void popupClosing(QWidget *popup)
{
    if (!popup)
        return;
    PopupFocusMemory *memory = memoryOf(popup, false);
    if (!memory || !memory->holding)
        return;
    memory->holding = false;
    QWidget *focus = windowFocus(popup);
    if (focus && !holds(popup, focus))
        return;
    QWidget *previous = memory->previous;
    memory->previous = nullptr;
    if (focus)
        letGo(focus);
    if (previous && !holds(popup, previous) && previous->window() == popup->window() && previous->isVisible()
        && previous->isEnabled() && previous->focusPolicy() != Qt::NoFocus)
        focusOn(previous);
}

} // namespace PopupFocus
