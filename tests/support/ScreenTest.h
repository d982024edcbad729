#pragma once

// Helpers for screen tests that act like a user and play the server's pages:
// typing and tapping, waiting for answers from the sandbox, what the HUD and
// the notification centre showed, the signed pages a web view was asked to
// open, and a window picture for a look afterwards. Only the platform layer
// is needed here; the app fixture itself is in ScreenTestApp.h.

#include "platform/Hud.h"
#include "platform/ViewController.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QVariant>

#include <functional>

class Button;
class TableView;
class TextField;
class QWidget;

namespace ScreenTest {

// Runs what the app queued for "later on the main thread" and deletes what
// asked to be deleted, without waiting for anything else.
void flushEvents();

// Runs the event loop until the condition holds (answers from the sandbox
// arrive over real HTTPS), for at most ms milliseconds.
bool waitUntil(const std::function<bool()> &condition, int ms = 5000);

// Types text into the field as a user would: focus, then key by key.
void type(TextField *field, const QString &text);
// Empties the field with the backspace key.
void clearText(TextField *field);
// Pastes text through the clipboard (Ctrl+V).
void paste(TextField *field, const QString &text);
// Taps the button; it must be enabled and on show, as for a user.
void tap(Button *button);
// Taps any widget in its middle.
void tapWidget(QWidget *widget);
// Taps a table row through the table's own tap.
void tapRow(TableView *table, int section, int row);
// Clicks the middle of the widget through its window, as a person clicks:
// whatever the window shows there takes the click.
void clickInWindow(QWidget *widget);
// One wheel notch over the viewport (down for a negative delta).
void wheel(QWidget *viewport, int delta, Qt::ScrollPhase phase = Qt::NoScrollPhase);
// Whether no request of the app is on its way.
bool networkIdle();

// For a look at a shown window: transitions over, the answers the screen
// then asked for in and shown (and those their answers asked for), the HUD's
// messages gone, the window painted. A screen asks for its data once it has
// appeared, some a moment later (on the app's clock, manual in such tests):
// looking before would see it empty. Settled means a round of finishing
// transitions, flushing events and painting changed nothing (no widget of the
// window moved, resized, asked for a layout, showed or hid); where requests
// are still on their way after 5 s, or the window still changes after 10
// such rounds, the test fails here with a message saying which
// (SETTLE_WINDOW() also leaves the test function then).
void settleWindow();
#define SETTLE_WINDOW()                          \
    do {                                         \
        ScreenTest::settleWindow();              \
        if (QTest::currentTestFailed())          \
            return;                              \
    } while (false)

// The two phones a window is looked at on: the smallest (320x568) and the
// common one (375x667). A _data() table of one row "<size> <name>" for each
// and each name (sorted), in the columns "size" (QByteArray) and `column`
// (QString).
void addRowsAtPhoneSizes(const char *column, QStringList names);

// Whether the HUD showed this kind of message with this text since it was reset.
bool hudShowed(Hud::Kind kind, const QString &text);
// How often the notification was posted (with that object, when given).
int postedCount(const QString &name, const QVariant &object = {});

// Renders the window into $QUORVEL_SCREENSHOTS/<name>.png, or into
// <build>/screenshots when that is not set.
void screenshot(const QString &name);
// Saves the picture there instead (a real window's, say).
void screenshot(const QString &name, const QImage &picture);

// The page the in-app web view (RecordingWebView) was asked to open last.
QUrl openedPage();

// A page as the sandbox answered it.
struct Page {
    int status = 0; // HTTP status; 0 when no answer came
    QByteArray body;
    QString text() const { return QString::fromUtf8(body); }
};

// Plays the web view's part: GETs the whole URL over HTTPS with the app's
// trust settings, or POSTs the form (application/x-www-form-urlencoded)
// when one is given.
Page fetchPage(const QUrl &url, const QByteArray &form = QByteArray());

// The "mobile:" link a page that ends a flow carries back to the app.
QString returnLink(const QString &html);

// The page form's hidden fields with the fields a user types added, encoded
// for a POST.
QByteArray filledForm(const QString &html, const QList<QPair<QString, QString>> &typed);

// A screen another feature owns, standing in for it: named like the scene.
class StubScene : public ViewController
{
    Q_OBJECT
public:
    explicit StubScene(const QString &name);
};

// Registers a StubScene under each name in the storyboard.
void registerStubScenes(const QString &storyboard, const QStringList &scenes);

} // namespace ScreenTest
