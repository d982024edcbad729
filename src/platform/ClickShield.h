#pragma once

#include <QPointer>
#include <QWidget>

class QNetworkReply;
class QObject;

namespace ClickShield {

// Keeps a view that has just come up from taking a click the person began
// before they could see it: the second click of a fast double click on the
// button that brought the view up would land on whatever the view holds under
// the same spot. For the double-click interval after this call (on the app's
// clock) the view and everything in it take no press, release or double
// click; a press taken then does not become a click later either.
void cover(QWidget *view);

// The same for as long as the work object lives (a screen transition: the
// phone takes no touch while one screen slides over another).
void coverWhile(QWidget *view, QObject *work);

// Whether the view is still covered.
bool isCovered(const QWidget *view);

// A tap acts once until its answer comes. While a control's tap is delivered
// (TapScope), every request the app sends (Network calls waitFor) is the
// control's to wait for; the control takes no tap (isWaiting) until each of
// them has finished, or until the control is hidden: the page it opened
// covers it, or the card it belongs to has closed.
class TapScope
{
public:
    explicit TapScope(QWidget *control);
    ~TapScope();
    TapScope(const TapScope &) = delete;
    TapScope &operator=(const TapScope &) = delete;

private:
    QPointer<QWidget> m_previous;
};

void waitFor(QNetworkReply *reply);
bool isWaiting(const QWidget *control);

} // namespace ClickShield
