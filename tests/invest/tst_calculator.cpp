// The interest calculator card: the amount field's input rules, the live
// income in proportion to the whole interest, and no division by zero.
#include "invest/CalculatorView.h"
#include "invest/InvestScenes.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/TextField.h"
#include "platform/ViewController.h"
#include "support/TestMain.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestCalculator : public QObject
{
    Q_OBJECT

    std::unique_ptr<ViewController> m_screen;
    QPointer<CalculatorView> m_card;

    // Builds a card the size of the screen's view, sets the amount and possible earned amount
    // before it is shown, and keeps whatever pointer showCalculatorViewWithCau returns. m_card is
    // a QPointer, so it turns null once the card is deleted; closeRemovesTheCard relies on that.
    CalculatorView *show(double amount, double earned)
    {
        auto *card = new CalculatorView(m_screen->view()->rect());
        card->amount = amount;
        card->possibleEarnedAmount = earned;
        m_card = UtilityView::showCalculatorViewWithCau(m_screen.get(), card);
        return m_card;
    }

    // Sends one key click per character, so each character is accepted or refused on its own, as
    // on the phone's keypad, rather than all of them at once.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClicks(m_card->investAmountTextField, QString(c));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Animations finish at once, so the checks just after showing or closing the card see the
        // end state.
        Animation::setInstant(true);
        registerProductDetailScenes();
    }
    void init()
    {
        // Each test gets a new 375 by 667 screen, and cleanup destroys it together with any card
        // still on it.
        m_screen = std::make_unique<ViewController>();
        m_screen->view()->resize(375, 667);
        m_screen->view()->show();
    }
    void cleanup() { m_screen.reset(); }

    // Income is the typed amount divided by the amount, times the earned amount, with any decimals
    // of the typed amount dropped. For example, 5000 / 100000 * 12000 = 600.00, and "12.9" counts
    // as 12, so 12 / 100000 * 12000 = 1.44. An empty field counts as nothing. Results are grouped
    // in thousands, as in "120,000.00". An amount of 0 gives "0.00" rather than a division by
    // zero.
    void incomeText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("earned");
        QTest::addColumn<QString>("income");
        QTest::newRow("5000 of 100,000") << "5000" << 100000.0 << 12000.0 << "600.00";
        QTest::newRow("empty") << "" << 100000.0 << 12000.0 << "0.00";
        QTest::newRow("decimals cut") << "12.9" << 100000.0 << 12000.0 << "1.44";
        QTest::newRow("trailing point") << "5000." << 100000.0 << 12000.0 << "600.00";
        QTest::newRow("grouped") << "1000000" << 100000.0 << 12000.0 << "120,000.00";
        QTest::newRow("amount 0") << "5000" << 0.0 << 12000.0 << "0.00";
        QTest::newRow("20 digits saturate") << "99999999999999999999" << 1.0 << 0.0 << "0.00";
    }
    void incomeText()
    {
        QFETCH(QString, typed);
        QFETCH(double, amount);
        QFETCH(double, earned);
        QFETCH(QString, income);
        QCOMPARE(CalculatorView::incomeText(typed, amount, earned), income);
    }

    // Typing stops at seven characters: seven plus one is refused. Deleting from seven is still
    // accepted. A second point is refused. A paste is judged by a separate limit: 15 characters
    // pass and 21 do not.
    void acceptsChange_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("typing") << "50" << 2 << 0 << "0" << true;
        QTest::newRow("first point") << "50" << 2 << 0 << "." << true;
        QTest::newRow("second point") << "5.0" << 3 << 0 << "." << false;
        QTest::newRow("eighth character") << "1234567" << 7 << 0 << "8" << false;
        QTest::newRow("deleting from seven") << "1234567" << 6 << 1 << "" << true;
        QTest::newRow("15-character paste") << "" << 0 << 0 << "123456789012345" << true;
        QTest::newRow("21-character paste") << "" << 0 << 0 << "123456789012345678901" << false;
    }
    void acceptsChange()
    {
        QFETCH(QString, current);
        QFETCH(int, location);
        QFETCH(int, length);
        QFETCH(QString, replacement);
        QFETCH(bool, accepted);
        QCOMPARE(CalculatorView::acceptsChange(current, location, length, replacement), accepted);
    }

    void typingShowsTheIncomeAtOnce()
    {
        // The card shows with the amount field editing and the time field disabled.
        show(100000, 12000);
        QVERIFY(m_card->isVisible());
        QVERIFY(m_card->investAmountTextField->isEditing());
        QVERIFY(!m_card->investTimeTextField->isEnabled());
        type(QStringLiteral("5000"));
        QCOMPARE(m_card->incomeLabel->text(), QStringLiteral("600.00"));
        // The second point is refused, leaving "5000.5". The income stays 600.00 because the
        // decimals are dropped.
        type(QStringLiteral(".5."));
        QCOMPARE(m_card->investAmountTextField->text(), QStringLiteral("5000.5"));
        QCOMPARE(m_card->incomeLabel->text(), QStringLiteral("600.00"));
        // Seven characters: typing stops, deleting works and recomputes.
        type(QStringLiteral("9"));
        // "5000.59" is seven characters long, so the following "1" is refused.
        QCOMPARE(m_card->investAmountTextField->text(), QStringLiteral("5000.59"));
        type(QStringLiteral("1"));
        QCOMPARE(m_card->investAmountTextField->text(), QStringLiteral("5000.59"));
        // Seven backspaces empty the field, and an empty field gives "0.00".
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(m_card->investAmountTextField, Qt::Key_Backspace);
        QCOMPARE(m_card->investAmountTextField->text(), QString());
        QCOMPARE(m_card->incomeLabel->text(), QStringLiteral("0.00"));
    }

    // The decimal pad types digits and a point only: nothing else reaches
    // the field, typed or pasted, and a paste holding anything else is
    // refused whole.
    void amountFieldTakesWhatTheDecimalPadTypes_data()
    {
        // Each action is "type:", "paste:" or "ime:" followed by its text. "1e3" shows "13"
        // because the "e" is dropped: 13 / 100000 * 12000 = 1.56. "1,000" pasted after "5" is
        // refused whole, leaving "5" and 0.60. The input method's full stop "。" enters a point, so
        // "12.5" gives 1.44.
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("income");
        QTest::newRow("letters") << QStringList{"type:abc"} << "" << "0.00";
        QTest::newRow("an exponent") << QStringList{"type:1e3"} << "13" << "1.56";
        QTest::newRow("a grouped paste") << QStringList{"paste:1,000.50"} << "" << "0.00";
        QTest::newRow("a grouped paste after digits") << QStringList{"type:5", "paste:1,000"} << "5" << "0.60";
        QTest::newRow("a plain paste") << QStringList{"paste:1000.50"} << "1000.50" << "120.00";
        QTest::newRow("the input method's full stop") << QStringList{"type:12", "ime:\u3002", "type:5"} << "12.5"
                                                      << "1.44";
    }
    void amountFieldTakesWhatTheDecimalPadTypes()
    {
        QFETCH(QStringList, actions);
        show(100000, 12000);
        TextField *field = m_card->investAmountTextField;
        QCOMPARE(field->keyboardType(), TextField::KeyboardType::DecimalPad);
        // The prefix chooses how the text reaches the field. Anything other than "type:" or
        // "paste:" is taken as a four-character "ime:" prefix and sent as a committed input-method
        // string.
        for (const QString &action : std::as_const(actions)) {
            if (action.startsWith("type:")) {
                type(action.mid(5));
            } else if (action.startsWith("paste:")) {
                QGuiApplication::clipboard()->setText(action.mid(6));
                // The paste goes through the clipboard and Ctrl+V, so it passes the same
                // acceptance check as a paste on the device.
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(action.mid(4));
                QApplication::sendEvent(field, &commit);
            }
        }
        QTEST(field->text(), "shown");
        QTEST(m_card->incomeLabel->text(), "income");
    }

    void zeroAmountShowsNoInterest()
    {
        // An amount of 0 still accepts typing, but the income stays "0.00".
        show(0, 12000);
        type(QStringLiteral("5000"));
        QCOMPARE(m_card->incomeLabel->text(), QStringLiteral("0.00"));
    }

    // The card comes up ready for the amount, as the phone's keyboard comes
    // up with it; closed, it gives the typing back to the field that had it.
    void theCardTakesTheTypingAndGivesItBack()
    {
        // The screen gets its own field, and that field holds the focus before the card opens.
        // This lets the test see the focus move to the card and come back after it closes.
        auto *screenField = new TextField(m_screen->view());
        screenField->setGeometry(20, 20, 200, 36);
        screenField->show();
        screenField->becomeFirstResponder();
        QCOMPARE(m_screen->view()->focusWidget(), screenField);

        show(100000, 12000);
        QWidget *focus = m_screen->view()->focusWidget();
        // Showing the card hands the focus to its amount field without a click, so plain key
        // clicks into the focus widget land in it.
        QCOMPARE(focus, static_cast<QWidget *>(m_card->investAmountTextField.data()));
        QTest::keyClicks(focus, QStringLiteral("5000"));
        QCOMPARE(m_card->investAmountTextField->text(), QStringLiteral("5000"));
        QCOMPARE(m_card->incomeLabel->text(), QStringLiteral("600.00"));

        QTest::mouseClick(m_card->closeButton, Qt::LeftButton, {}, m_card->closeButton->rect().center());
        // Closing the card returns the focus to the screen's field, still editing, and the next
        // keys type there.
        QCOMPARE(m_screen->view()->focusWidget(), screenField);
        QVERIFY(screenField->isEditing());
        QTest::keyClicks(m_screen->view()->focusWidget(), QStringLiteral("12"));
        QCOMPARE(screenField->text(), QStringLiteral("12"));
    }

    void closeRemovesTheCard()
    {
        show(100000, 12000);
        QTest::mouseClick(m_card->closeButton, Qt::LeftButton, {}, m_card->closeButton->rect().center());
        // The card is removed through deferred deletion, so posted deletions have to run before
        // the QPointer can read as null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_card.isNull());
    }
};

QUORVEL_TEST_MAIN(TestCalculator)
#include "tst_calculator.moc"
