#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class Button;
class ViewController;

// Told what the investor did with the payment confirmation.
class ConfirmToInvestViewDelegate
{
public:
    virtual ~ConfirmToInvestViewDelegate() = default;
    // "确认": the card has gone. The card asks no pay password itself.
    virtual void sureToInputPayPwd(const std::optional<QString> &payPassword) = 0;
    virtual void forgetPayPwd() = 0;
};

// The payment confirmation of a product purchase: a dimmed overlay over the
// whole navigation stack with a card listing the red packet, the rate-up,
// the amount invested and the amount paid, and the buttons "取消" and "确认".
// The card is sized to hold its header, rows and both buttons in full.
class ConfirmToInvestView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCardWidth = 280;
    static constexpr int kRowHeight = 44;
    static constexpr int kHeaderHeight = 44;
    static constexpr int kFooterHeight = 60;

    explicit ConfirmToInvestView(QWidget *parent = nullptr);

    QString title;
    bool needShowExtraInfo = false;
    qint64 redCents = 0;
    qint64 experienceCents = 0;
    double uprateAmount = 0; // the chosen extra rate, percent points
    qint64 payCents = 0;   // the amount invested
    qint64 inputCents = 0; // the amount paid

    struct Row {
        QString title;
        QString detail;
    };
    // The summary rows the card lists.
    QList<Row> rows() const;
    static int cardHeight(int rowCount) { return rowCount * kRowHeight + kHeaderHeight + kFooterHeight; }

    // Shows the overlay over the controller's navigation stack; the controller
    // becomes the delegate when it is a ConfirmToInvestViewDelegate. The view
    // deletes itself when a button takes it away.
    void showConfirmViewWithController(ViewController *controller);
    void cleanUp();

    QWidget *card() const { return m_card; }
    Button *cancelButton() const { return m_cancel; }
    Button *confirmButton() const { return m_confirm; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void finshInputPwd();

    ConfirmToInvestViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_closing = false; // answered once: nothing more goes to the delegate
    QWidget *m_card = nullptr;
    Button *m_cancel = nullptr;
    Button *m_confirm = nullptr;
};
