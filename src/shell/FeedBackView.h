#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class Button;
class QLabel;
class QPlainTextEdit;
class TextField;

// Told when the user taps the hotline number.
class FeedBackDelegate
{
public:
    virtual ~FeedBackDelegate() = default;
    virtual void callPhone() = 0;
};

// The feedback form of the nib "FeedBack": a text of up to 200 characters
// with a hint and a counter, a contact number, the hotline (tap to call) and
// the WeChat official account. Widgets by object name: "inputTextView",
// "alertLabel", "contractAlertLabel", "telephoneLabel", "weixinNumLabel",
// "contractPhoneTextField", "ResidualInputLabel", "uploadButton".
class FeedBackView : public QWidget, public FeedBackDelegate
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 200;

    explicit FeedBackView(QWidget *parent = nullptr);

    FeedBackDelegate *delegate() const { return m_delegate; }
    void setDelegate(FeedBackDelegate *delegate) { m_delegate = delegate; }

    void initFeedBackView();
    void callPhone() override;

    void textViewDidBeginEditing();
    void textViewDidEndEditing();
    // Whether replacing the UTF-16 range with the text keeps the feedback
    // within 200 characters; updates the counter when it does.
    bool shouldChangeTextInRange(int location, int length, const QString &replacement);

    // Outlets (set by the nib).
    QPointer<QPlainTextEdit> inputTextView;
    QPointer<QLabel> alertLabel;
    QPointer<QLabel> contractAlertLabel;
    QPointer<QLabel> telephoneLabel;
    QPointer<QLabel> weixinNumLabel;
    QPointer<TextField> contractPhoneTextField;
    QPointer<QLabel> ResidualInputLabel;
    QPointer<Button> uploadButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textEdited();

    FeedBackDelegate *m_delegate = nullptr;
    QString m_acceptedText;
    bool m_reverting = false;
};
