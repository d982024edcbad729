#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>

class AliPayItem;
class AlipaySubItem;
class Button;
class QLabel;

// The gesture lock: a 3x3 grid of points that follows one finger (the mouse
// on the desktop), draws the line through the chosen points, and judges each
// finished drawing of four points or more against the gesture-password store
// (GesturePasswordStore::shared()) in one of four modes. Results go to the
// host through the result callback.
//
// Geometry follows the screen size (the window's size unless given), not the
// frame the host hands in: point size, grid top and preview top grow with the
// screen's height, and the gaps between points equal the side margins.
class AliPayViews : public QWidget
{
    Q_OBJECT
public:
    enum Mode { Modify = 0, Set = 1, Verify = 2, Clear = 3 };
    // Result codes sent to the host.
    enum Result { Success = 0, AttemptsUsedUp = 2, Forgotten = 3, SwitchUser = 4 };

    static constexpr const char *kWrongCounterKey = "didWrongNumber";
    static constexpr int kAttempts = 5;
    static QColor warningColor() { return QColor::fromRgbF(0.94f, 0.31f, 0.36f, 1.0f); }

    explicit AliPayViews(const QRect &frame, QWidget *parent = nullptr, QSize screenSize = {});
    ~AliPayViews() override;

    int gestureModel() const { return m_gestureModel; }
    // Called once by the host, right after creating the grid.
    void setGestureModel(int mode);
    void setAliPayViewsBlcok(std::function<void(int)> block) { m_block = std::move(block); }

    // "A0A1..." for the points chosen so far; empty with none.
    QString getResultPwd() const;
    // True with 4 or more chosen points; otherwise shows the too-few message.
    bool judgeFormat();
    // Judges a finished drawing (its pattern string). The store may answer
    // later (its check runs off the main thread); until it has, the grid
    // takes no new drawing and judges no other.
    void setPswMethod(const QString &pattern);
    // Ends the current drawing without judging it (the system took the touch away).
    void touchesCancelled();
    // A short horizontal shake of the view; it ends where it started.
    void shake(QWidget *view);

    // Read by the host and by tests.
    const QList<AliPayItem *> &items() const { return m_items; }
    const QList<AliPayItem *> &btnArray() const { return m_btnArray; }
    QPointF movePoint() const { return m_movePoint; }
    AlipaySubItem *subItemsss() const { return m_subItem; }
    QLabel *tfLabel() const { return m_label; }
    Button *clearBnt() const { return m_clearBnt; }
    QString messageText() const;
    QColor messageColor() const;
    int shakeCount() const { return m_shakeCount; }
    bool isWaitingForResult() const { return m_waitingForResult; }
    bool isJudging() const { return !m_judging.isNull(); }
    qreal pointSize() const { return m_pointSize; }

    // The shared attempt counter (user defaults, decimal text).
    static int wrongCounter();
    static void setWrongCounter(int value);

    // Verify mode, asked again: the drawing being judged and a success on
    // its way are dropped, and the grid waits for a new drawing.
    void verifyAgain();

    // The actions of the buttons.
    void clean();
    void back();
    void changeUser();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;

private:
    void initViews();
    void createPoint_nine();
    void setforgotBnt();
    void touchLocation(const QPointF &location);
    void isContainItem(const QPointF &location);
    void touchMove_triangleAction();
    void touchEndAction();
    void resetPoints();
    void setMessage(const QString &text, const QColor &color);

    void judge(const QString &pattern);
    void endJudging();
    // Each judge is given the store's answer for the drawing.
    QColor setPwdJudgeAction(const QColor &color, const QString &pattern, bool right);
    QColor alertPwdJudgeAction(const QColor &color, const QString &pattern, bool right);
    QColor validatePwdJudgeAction(const QColor &color, const QString &pattern, bool right);
    QColor wrongAttempt(const QColor &color);
    void scheduleSuccess(const QString &pattern);
    void cancelPendingSuccess();
    void blockAction(const QString &pattern);
    void FailblockAction();
    void sendResult(int code);

    QSize m_screen;
    qreal m_pointSize = 60;
    qreal m_gridTop = 250;
    qreal m_ringDiameter = 70;
    qreal m_previewTop = 80;

    QList<AliPayItem *> m_items;
    QList<AliPayItem *> m_btnArray;
    QPointF m_movePoint;
    AlipaySubItem *m_subItem = nullptr;
    QLabel *m_label = nullptr;
    Button *m_clearBnt = nullptr;
    QPointer<Button> m_forgotBnt;
    QPointer<Button> m_changeUserBnt;
    int m_gestureModel = Modify;
    std::function<void(int)> m_block;
    bool m_tracking = false;
    bool m_waitingForResult = false;
    QPointer<QObject> m_judging; // the drawing being judged; its answer goes to it
    QPointer<QObject> m_pendingSuccess; // the success on its way; gone with it
    int m_shakeCount = 0;
};
