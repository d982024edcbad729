/*
 * Drives the app's widgets the way a person would in window tests, and waits for what they set off
 * to settle. The tap and click helpers end with flushEvents, so queued slot calls and deferred
 * deletions have run before the test looks. settleWindow finishes transitions, moves the manual
 * clock on and waits for the Api pool to go idle. It then repeats rounds of finishing, flushing
 * and painting, with WindowChanges counting the moves, resizes, layouts, shows and hides, until a
 * round changes nothing. Other helpers read the Hud and notification logs, save screenshots, and
 * fetch and fill web pages through the plain network manager.
 */
#include "ScreenTest.h"

#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/MainQueue.h"
#include "PlainNetwork.h"
#include "platform/Network.h"
#include "platform/NotificationCenter.h"
#include "platform/RecordingWebView.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/Window.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QTest>

namespace ScreenTest {

void flushEvents()
{
    // Only queued slot calls and then deleteLater() deletions are delivered, in that order; input,
    // layout and paint events stay posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool waitUntil(const std::function<bool()> &condition, int ms)
{
    // Events are processed while it polls, so replies and timers can make the condition true; the
    // result is false if it still is not true after ms.
    return QTest::qWaitFor(condition, ms);
}

void type(TextField *field, const QString &text)
{
    // QVERIFY in a void helper returns from the helper only: the test is marked failed, but the
    // caller goes on.
    QVERIFY(field);
    field->becomeFirstResponder();
    for (const QChar c : text) {
        // QTest's key table knows Latin-1 only; other characters arrive the
        // way an input method delivers them: a key event with text and no key.
        if (c.unicode() < 0x80)
            QTest::keyClicks(field, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void clearText(TextField *field)
{
    QVERIFY(field);
    field->becomeFirstResponder();
    while (!field->text().isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
}

void paste(TextField *field, const QString &text)
{
    QVERIFY(field);
    field->becomeFirstResponder();
    // The text goes through the system clipboard, so the field's own Ctrl+V handling is what gets
    // tested; whatever the clipboard held before is lost.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

void tap(Button *button)
{
    QVERIFY(button);
    // A disabled or hidden button fails the test, naming the button, instead of taking a click
    // that does nothing.
    QVERIFY2(button->isEnabled(), qPrintable(button->objectName() + QStringLiteral(" is disabled")));
    // Visibility is judged against the button's own window, so a button in a window not yet shown
    // still passes.
    QVERIFY2(button->isVisibleTo(button->window()), qPrintable(button->objectName() + QStringLiteral(" is hidden")));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    flushEvents();
}

void tapWidget(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    flushEvents();
}

void tapRow(TableView *table, int section, int row)
{
    QVERIFY(table);
    // The row is chosen through the table's own tapRow, not by a mouse click at a position.
    table->tapRow(IndexPath(section, row));
    flushEvents();
}

void clickInWindow(QWidget *widget)
{
    QVERIFY(widget);
    QWidget *window = widget->window();
    // The click goes to the window handle at the widget's centre in window coordinates, so it
    // lands on whatever widget is on top at that point, which may not be widget.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
    flushEvents();
}

void wheel(QWidget *viewport, int delta, Qt::ScrollPhase phase)
{
    const QPointF at(100, 100);
    // The pixel delta is empty and only angleDelta carries the scroll; in Qt, 120 is one wheel
    // notch.
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, phase,
                      false);
    QApplication::sendEvent(viewport, &event);
}

bool networkIdle()
{
    // Only replies of the Api pool count; requests through plainNetwork or any other pool never
    // hold this up.
    for (QNetworkReply *reply : Network::poolForTests(Network::Rules::Pool::Api)->findChildren<QNetworkReply *>()) {
        if (reply->isRunning())
            return false;
    }
    return true;
}

namespace {

constexpr int kSettleNetworkMs = 5000;
constexpr int kSettleRounds = 10;
constexpr int kSettlePaintMs = 5000;

// Counts the changes to the widgets of one window that call for another
// layout or paint.
class WindowChanges : public QObject
{
public:
    // It filters every object's events application-wide; destroying it removes the filter, so a
    // local instance stops counting when its scope ends.
    explicit WindowChanges(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    int count = 0;
    int paints = 0; // widgets of the window painted
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
            // Paints of other top-level windows, such as pop-ups, are not counted.
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == m_window)
                ++paints;
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::LayoutRequest:
        case QEvent::Show:
        case QEvent::Hide:
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == m_window)
                ++count;
            break;
        default:
            break;
        }
        // It only watches and never consumes an event.
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

void settleWindow()
{
    // A second pass catches a request or transition started by the first pass's replies.
    for (int round = 0; round < 2; ++round) {
        Window::finishTransitions();
        Clock::advance(1.0);
        flushEvents();
        if (!waitUntil(networkIdle, kSettleNetworkMs)) {
            QTest::qFail(qPrintable(QStringLiteral("settleWindow: requests still on their way after %1 ms")
                                        .arg(kSettleNetworkMs)),
                         __FILE__, __LINE__);
            return;
        }
        flushEvents();
    }
    Hud::hide();
    Window *window = Window::instance();
    // With no visible window there is nothing to lay out or paint, so settling ends after the
    // network passes.
    if (!window || !window->isVisible())
        return;
    // Settled: no transition or animation of the window running on, what
    // their last steps changed laid out (a form lays itself out again when
    // a logo's height has shrunk), and the whole window painted and flushed
    // to the screen after the last change: a round of finishing, flushing
    // and painting that changes nothing. Each is a condition met now, not a
    // while to wait: a busy machine does not make it come late.
    QWidget *top = window->window();
    WindowChanges changes(top);
    int last = 0;
    for (int round = 0; round < kSettleRounds; ++round) {
        // Every change this round makes counts, its own flush and paint's
        // too (a size hint that changed with a font).
        changes.count = 0;
        Window::finishTransitions();
        for (QAbstractAnimation *animation : top->findChildren<QAbstractAnimation *>()) {
            if (animation->state() == QAbstractAnimation::Running)
                Animation::finish(animation);
        }
        flushEvents();
        // Unlike flushEvents, this delivers every posted event, LayoutRequest included.
        QCoreApplication::sendPostedEvents();
        // Every widget on show asks to be painted (a container's own update
        // leaves out what its opaque children cover, which may be all of
        // it); the window paints them on its next frame, waited for.
        changes.paints = 0;
        top->update();
        for (QWidget *widget : top->findChildren<QWidget *>()) {
            if (widget->isVisible())
                widget->update();
        }
        // At least one widget of this window must paint after the update requests; earlier paints
        // were cleared just above.
        if (!waitUntil([&changes] { return changes.paints > 0; }, kSettlePaintMs)) {
            QTest::qFail(qPrintable(QStringLiteral("settleWindow: the window was not painted within %1 ms")
                                        .arg(kSettlePaintMs)),
                         __FILE__, __LINE__);
            return;
        }
        // Delivers what the paint itself posted, so changes it caused count in this round.
        QCoreApplication::sendPostedEvents();
        if (changes.count == 0)
            return;
        // Kept only for the failure message when the rounds run out.
        last = changes.count;
    }
    QTest::qFail(qPrintable(QStringLiteral("settleWindow: the window still changes after %1 rounds of flushing and "
                                           "painting (%2 moves, resizes, layouts, shows or hides in the last)")
                                .arg(kSettleRounds)
                                .arg(last)),
                 __FILE__, __LINE__);
}

void addRowsAtPhoneSizes(const char *column, QStringList names)
{
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<QString>(column);
    // Sorting makes the row order independent of the caller's; names {"b", "a"} give the rows
    // "320x568 a", "320x568 b", "375x667 a", "375x667 b".
    names.sort();
    for (const QByteArray size : {QByteArray("320x568"), QByteArray("375x667")}) {
        for (const QString &name : std::as_const(names))
            QTest::addRow("%s %s", size.constData(), qPrintable(name)) << size << name;
    }
}

bool hudShowed(Hud::Kind kind, const QString &text)
{
    // The history also holds Huds already hidden, so one that only flashed still counts.
    for (const Hud::State &state : Hud::history()) {
        if (state.kind == kind && state.text == text)
            return true;
    }
    return false;
}

int postedCount(const QString &name, const QVariant &object)
{
    int n = 0;
    for (const Notification &note : NotificationCenter::defaultCenter().postedLog())
        n += note.name == name && (!object.isValid() || note.object == object);
    return n;
}

void screenshot(const QString &name)
{
    flushEvents();
    screenshot(name, Window::instance()->grab().toImage());
}

void screenshot(const QString &name, const QImage &picture)
{
    // The QUORVEL_SCREENSHOTS variable wins; otherwise a screenshots folder beside the
    // application's folder is used, created if missing, and a picture with the same name is
    // overwritten.
    QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(dir);
    picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QUrl openedPage()
{
    RecordingWebView *view = RecordingWebView::last();
    // The result is an empty QUrl when there is no such view or it loaded nothing.
    return view && !view->loadedUrls().isEmpty() ? view->loadedUrls().last() : QUrl();
}

Page fetchPage(const QUrl &url, const QByteArray &form)
{
    QNetworkRequest request(url);
    QNetworkReply *reply = nullptr;
    // A null form sends a GET; an empty but non-null one sends a POST with an empty body.
    if (form.isNull()) {
        reply = plainNetwork()->get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        reply = plainNetwork()->post(request, form);
    }
    if (!reply->isFinished()) {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // After ten seconds without an answer the request is aborted; the page then has status 0,
        // since the status attribute is invalid.
        if (!finished.wait(10000))
            reply->abort();
    }
    Page page{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    // The reply is deleted at the next deferred delete, such as the next flushEvents.
    reply->deleteLater();
    return page;
}

QString returnLink(const QString &html)
{
    // Only the first href with the mobile: scheme is taken, and only &amp; is decoded; with no
    // match the result is empty.
    static const QRegularExpression link(QStringLiteral("href=\"(mobile:[^\"]*)\""));
    return link.match(html).captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

QByteArray filledForm(const QString &html, const QList<QPair<QString, QString>> &typed)
{
    QUrlQuery form;
    static const QRegularExpression hidden(
        QStringLiteral("<input type=\"hidden\" name=\"([^\"]*)\" value=\"([^\"]*)\">"));
    auto it = hidden.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        form.addQueryItem(m.captured(1), QString(m.captured(2))
                                             .replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                                             .replace(QStringLiteral("&quot;"), QStringLiteral("\"")));
    }
    // Typed fields follow the hidden ones; a name in both is sent twice.
    for (const auto &[name, value] : typed)
        form.addQueryItem(name, value);
    // A form post reads "+" as a space; the signature and the password keep theirs.
    return form.toString(QUrl::FullyEncoded).replace("+", "%2B").toUtf8();
}

StubScene::StubScene(const QString &name)
{
    // The object name lets a test find the scene by the name it was registered under.
    setObjectName(name);
}

void registerStubScenes(const QString &storyboard, const QStringList &scenes)
{
    // Each name gets a factory that makes a fresh, empty StubScene carrying that name.
    for (const QString &name : scenes)
        Storyboard::registerScene(storyboard, name, [name] { return new StubScene(name); });
}

} // namespace ScreenTest
