/*
 * Tests adding nib-built views to a host widget through NvApp. Each test registers two nib
 * factories: "CardView" records the owner it was given and returns a widget with a fixed frame
 * plus a second plain object, and "NotAView" returns no widget at all. init clears the nib
 * registry before registering and cleanup clears it again, so each test sees only these two names.
 */
#include "core/UIView_NvApp.h"
#include "platform/Bundle.h"
#include "platform/Nib.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

class TestNib : public QObject
{
    Q_OBJECT
    QObject *m_lastOwner = nullptr;
    // Guarded pointer to the factory's second object; it turns null if that object is deleted.
    QPointer<QObject> m_extra;

private Q_SLOTS:
    void init()
    {
        Nib::clear();
        Nib::registerView("CardView", [this](QObject *owner) {
            m_lastOwner = owner;
            auto *card = new QWidget;
            card->setObjectName("card");
            card->setGeometry(10, 20, 100, 50);
            // Made without a parent; addKeepsTheNibFrame expects the host to become its parent.
            m_extra = new QObject;
            return QList<QObject *>{card, m_extra.data()};
        });
        // Yields only a plain QObject, so there is no widget to add and the add call must return
        // null.
        Nib::registerView("NotAView", [](QObject *) { return QList<QObject *>{new QObject}; });
    }
    void cleanup() { Nib::clear(); }

    void addKeepsTheNibFrame()
    {
        QWidget host;
        host.resize(300, 200);
        QWidget *card = NvApp::addSubViewFromNib(&host, "CardView");
        QVERIFY(card);
        QCOMPARE(m_lastOwner, &host);
        QCOMPARE(card->parentWidget(), &host);
        // The nib's own frame (10, 20, 100, 50) is kept, not fitted to the 300x200 host.
        QCOMPARE(card->geometry(), QRect(10, 20, 100, 50));
        QVERIFY(!card->isHidden());
        QCOMPARE(m_extra->parent(), &host); // kept alive with the receiver
    }

    void attachTakesTheReceiversBounds()
    {
        QWidget host;
        host.resize(300, 200);
        QWidget *card = NvApp::attachViewFromNib(&host, "CardView", Bundle::identifier());
        QVERIFY(card);
        // Attaching replaces the nib frame with the host's full rect, here 0,0 to 300x200.
        QCOMPARE(card->geometry(), QRect(0, 0, 300, 200));
    }

    void missingOrUnusableNibsGiveNothing()
    {
        QWidget host;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no nib named"));
        QVERIFY(!NvApp::addSubViewFromNib(&host, "Missing"));
        QVERIFY(!NvApp::addSubViewFromNib(&host, "NotAView"));
        // A registered nib asked for under another bundle identifier also gives nothing.
        QVERIFY(!NvApp::addSubViewFromNib(&host, "CardView", "com.example.other"));
        // None of the failed calls leaves a widget under the host.
        QVERIFY(host.findChildren<QWidget *>().isEmpty());
    }

    void rootViewIsTheWindowsFirstChild()
    {
        QWidget window;
        auto *first = new QWidget(&window);
        auto *second = new QWidget(&window);
        auto *leaf = new QWidget(second);
        // The root is the window's first child, even though the leaf sits under the second.
        QCOMPARE(NvApp::rootView(leaf), first);
        QWidget lonely;
        QVERIFY(!NvApp::rootView(&lonely));
    }
};

QUORVEL_TEST_MAIN(TestNib)
#include "tst_nib.moc"
