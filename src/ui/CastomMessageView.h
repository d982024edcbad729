#pragma once

#include "platform/TextFieldDelegate.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class NVCountDownButton;
class TextField;
class ViewController;

class CastomMessageViewDelegate
{
public:
    virtual ~CastomMessageViewDelegate() = default;
    // The user asked for a code; start the count-down on button once it is sent.
    virtual void sendMessage(NVCountDownButton *button) = 0;
    // The user confirmed a non-empty code (the card is already closed).
    virtual void sureToPhoneCode(const QString &code) = 0;
};

// A card asking for the SMS code sent to a phone: title, phone, code field
// (at most 6 characters), a get-code count-down button, cancel and confirm.
// It closes itself (and is deleted) on cancel and on a confirmed code.
class CastomMessageView : public QWidget, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit CastomMessageView(QWidget *parent = nullptr);
    explicit CastomMessageView(const QRect &frame, QWidget *parent = nullptr);
    ~CastomMessageView() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    CastomMessageViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(CastomMessageViewDelegate *delegate) { m_delegate = delegate; }

    // The controller becomes the delegate when it implements CastomMessageViewDelegate.
    // The card goes over the controller's navigation view (its own view without one).
    void showPhoneMessageWithController(ViewController *controller, const QString &phone);

    void getCode(NVCountDownButton *button);
    void exitVC();
    void sure();
    void cleanUp();

    QWidget *messageView() const { return m_messageView; }
    TextField *codeTF() const { return m_codeTF; }
    NVCountDownButton *countDownButton() const { return m_countDownButton; }

    bool shouldChangeCharactersInRange(TextField *field, int location, int length,
                                       const QString &replacement) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Closed from outside (its screen changed under it): as its cancel button.
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_title;
    CastomMessageViewDelegate *m_delegate = nullptr;
    QPointer<QWidget> m_messageView;
    TextField *m_codeTF = nullptr;
    bool m_closing = false; // cancelled or confirmed: it answers nothing more
    NVCountDownButton *m_countDownButton = nullptr;
};
