// A server's texts that hold long runs no line may end in (an address with
// its token, transaction numbers, a code) on the screens that show them, in
// a real window on the smallest phone (320x568) and the common one
// (375x667): a record's remark and a message unfolded, an alert and the
// app's own notice card. Every label that wraps such a text is as tall as
// the lines it draws and draws none past its sides, read from pictures of
// what it draws, and no text of the screen is cut.
#include "funds/MoneyRecordVC.h"
#include "myaccount/MessageExpandTableView.h"
#include "platform/AlertController.h"
#include "platform/Label.h"
#include "platform/Storyboard.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "shell/CustomTabBarVC.h"
#include "support/EveryScene.h"
#include "support/LabelText.h"
#include "support/PhoneApp.h"
#include "support/ScopedEnv.h"
#include "support/ScreenTestApp.h"
#include "support/TextFit.h"
#include "ui/NormalAlertView.h"

#include <QJsonObject>

#include <algorithm>
#include <memory>

using namespace ScreenTest;

namespace {

// An address whose token no line may end in: 128 letters and digits.
QString addressWithToken()
{
    QString token;
    for (int i = 0; i < 128; ++i)
        token += QLatin1Char("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789"[(i * 7) % 56]);
    return QStringLiteral("https://m.quorvel.com/app/activity/invite?token=") + token;
}

// A transaction's number as the platform writes it: 24 characters, on one
// line of the narrowest of these labels.
const QString kTransaction = QStringLiteral("QV202406011234567890AB01");
// A longer one, of 32 characters: about as wide as an alert's message at
// 13 pixels (238 wide), where it breaks where the width ends.
const QString kLongTransaction = QStringLiteral("QV20240601123456789012345678AB01");
// A code of 40 letters and digits, wider than any of these labels.
const QString kCode = QStringLiteral("K7QF2M9XW4ZR8T1VBN6HJ3PL5DS0GA7YCE2UXM9Q");

// The labels that wrap on show whose text starts as `run` does (a label
// that shows the first lines of a text holds them joined by line breaks).
QList<QLabel *> wrappingLabelsHolding(const QString &run)
{
    QList<QLabel *> found;
    for (QLabel *label : Window::instance()->findChildren<QLabel *>()) {
        if (label->isVisible() && label->wordWrap() && label->text().contains(run.left(7)))
            found.append(label);
    }
    return found;
}

} // namespace

class TestLongRuns : public QObject
{
    Q_OBJECT

    PhoneApp m_phone;

    void start(const QByteArray &size)
    {
        m_phone.start(size, [](TestApp &) { registerEveryScene(); });
    }

    ViewController *accountTab()
    {
        m_phone.tabs->setSelectedIndex(CustomTabBarVC::UserInfo);
        flushEvents();
        return m_phone.tabs->getCurrentViewController();
    }

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void cleanup()
    {
        for (AlertController *alert : AlertController::visibleAlerts())
            alert->dismiss();
        NormalAlertView::dismiss(false);
        waitUntil(networkIdle, 3000);
        m_phone.end();
    }

    void longRunsShowWhole_data()
    {
        addRowsAtPhoneSizes("screen", {"record remark", "message", "alert", "alert card"});
    }
    void longRunsShowWhole()
    {
        QFETCH(QByteArray, size);
        QFETCH(QString, screen);
        start(size);
        const QString address = addressWithToken();
        QCOMPARE(kLongTransaction.size(), 32);
        QCOMPARE(kCode.size(), 40);
        const QString text = QStringLiteral("您的提现已受理，交易流水号 %1，原交易 %2，授权码 %3，详情请访问 %4 查看。")
                                 .arg(kTransaction, kLongTransaction, kCode, address);
        if (screen == QLatin1String("record remark")) {
            {
                const auto guard = m_phone.app->state().lock();
                m_phone.app->account().moneyRecords.prepend(
                    QJsonObject{{"name", QStringLiteral("提现")}, {"money", -100.00}, {"addTime", m_phone.app->state().now()},
                                {"remark", QStringLiteral("提现申请<br/>") + text}});
            }
            MyAccountPageJumpMethod::jumpToMoneyRecordVCFromVC(accountTab());
            SETTLE_WINDOW();
            const auto firstRow = [] {
                for (auto *cell : Window::instance()->findChildren<MoneyRecordTableViewCell *>()) {
                    if (cell->isVisible() && cell->arrow()->tag() == 0)
                        return cell;
                }
                return static_cast<MoneyRecordTableViewCell *>(nullptr);
            };
            QVERIFY(waitUntil([&] { return firstRow() != nullptr; }, 5000));
            tap(firstRow()->arrow());
        } else if (screen == QLatin1String("message")) {
            {
                const auto guard = m_phone.app->state().lock();
                QJsonArray &messages = m_phone.app->account().messages;
                QJsonObject first = messages.first().toObject();
                first.insert(QStringLiteral("title"), QStringLiteral("提现通知"));
                first.insert(QStringLiteral("content"), text);
                messages.replace(0, first);
            }
            MyAccountPageJumpMethod::jumpToPersonalMessageVCFromVC(accountTab());
            SETTLE_WINDOW();
            const auto table = [] {
                for (auto *list : Window::instance()->findChildren<MessageExpandTableView *>()) {
                    if (list->isVisible() && !list->messageList().empty())
                        return list;
                }
                return static_cast<MessageExpandTableView *>(nullptr);
            };
            QVERIFY(waitUntil([&] { return table() != nullptr; }, 5000));
            const auto &rows = table()->messageList();
            const auto row = std::find_if(rows.cbegin(), rows.cend(), [](const auto &message) {
                return message.title == QStringLiteral("提现通知");
            });
            QVERIFY(row != rows.cend());
            table()->tapRow(IndexPath(0, int(row - rows.cbegin())));
        } else if (screen == QLatin1String("alert")) {
            // As the escrow's answer comes back: the server's message in an alert.
            auto *alert = new AlertController(QStringLiteral("提醒"), text);
            alert->addAction(QStringLiteral("确定"), AlertController::ActionStyle::Default);
            alert->present();
        } else {
            NormalAlertView::show(false, QString(), QStringLiteral("温馨提示"), text, QStringLiteral("取消"),
                                  QStringLiteral("确定"), nullptr);
        }
        SETTLE_WINDOW();
        const QImage picture = shownPicture(Window::instance());
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (!dir.isEmpty())
            picture.save(QStringLiteral("%1/longruns_%2_%3.png").arg(dir, QString::fromLatin1(size), QString(screen).replace(' ', '_')));

        const QList<QLabel *> labels = wrappingLabelsHolding(text);
        QVERIFY2(!labels.isEmpty(), "no label that wraps shows the text");
        for (QLabel *label : labels) {
            // The address's token is broken where the label's width ends.
            const QStringList lines = Label::shown(label).text.split(QLatin1Char('\n'));
            QVERIFY2(lines.size() >= 4, qPrintable(lines.join(QLatin1Char('|'))));
            const QString cut = linesCut(label);
            QVERIFY2(cut.isEmpty(), qPrintable(label->objectName() + QStringLiteral(": ") + cut));
            const QString past = linesPastSides(label);
            QVERIFY2(past.isEmpty(), qPrintable(label->objectName() + QStringLiteral(": ") + past));
            // Each run's characters all drawn, in order, where it breaks.
            const QString drawn = lines.join(QString());
            for (const QString &run : {kLongTransaction, kCode})
                QVERIFY2(drawn.contains(run), qPrintable(run + QStringLiteral(" in ") + lines.join(QLatin1Char('|'))));
        }
        // An alert's card lies over the dimmed screen: its own texts.
        QWidget *shown = Window::instance();
        if (screen == QLatin1String("alert"))
            shown = AlertController::topAlert();
        else if (screen == QLatin1String("alert card"))
            shown = Window::instance()->findChild<NormalAlertView *>();
        QVERIFY(shown && shown->isVisible());
        const QStringList faults = textFaults(shown, picture);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A layout that sizes a wrapping label by its height at its width: a
    // money record's remark, unfolded, the seeded quick recharge's with the
    // payment channel's number (a run no line may end in, wider than the
    // label). Read from the window's picture: every line the label draws
    // shows inside it, the lines below it on the screen are drawn, and no
    // text of the screen is cut.
    void remarkSizedByItsLayout_data() { addRowsAtPhoneSizes("screen", {"quick recharge"}); }
    void remarkSizedByItsLayout()
    {
        QFETCH(QByteArray, size);
        start(size);
        MyAccountPageJumpMethod::jumpToMoneyRecordVCFromVC(accountTab());
        SETTLE_WINDOW();
        // The newest recharge: the quick one, through the payment channel.
        const auto recharge = [] {
            MoneyRecordTableViewCell *found = nullptr;
            for (auto *cell : Window::instance()->findChildren<MoneyRecordTableViewCell *>()) {
                if (cell->isVisible() && cell->title()->text() == QStringLiteral("充值")
                    && (!found || cell->mapTo(Window::instance(), QPoint()).y() < found->mapTo(Window::instance(), QPoint()).y()))
                    found = cell;
            }
            return found;
        };
        QVERIFY(waitUntil([&] { return recharge() != nullptr; }, 5000));
        tap(recharge()->arrow());
        SETTLE_WINDOW();
        MoneyRecordTableViewCell *cell = recharge();
        QVERIFY(cell);
        QLabel *remark = cell->contentLabel();
        QVERIFY(remark->isVisible());
        const QString run = QStringLiteral("MMM202701130600000017QP2SR8XHMEBJ7RTQ4CLMU32SW7LLNA4ZDEZPYWZJZYL3FCU8EZ74CTX29CHPW2NH36PTYCZGSEBC6K5NUXJVRTS6E5CFHZU4JB");
        QVERIFY2(remark->text().contains(run), qPrintable(remark->text()));
        // Wider than the label: the chooser breaks it, Qt's own wrap would not.
        QVERIFY(QFontMetrics(remark->font()).horizontalAdvance(run) > remark->width());
        const QString lines = Label::shown(remark).text;
        QVERIFY2(lines.count(QLatin1Char('\n')) >= 3, qPrintable(lines));
        QVERIFY2(QString(lines).remove(QLatin1Char('\n')).contains(run), qPrintable(lines));
        // Its layout gave it the height it asks at its width.
        QCOMPARE(remark->height(), remark->heightForWidth(remark->width()));

        const QImage picture = shownPicture(Window::instance());
        screenshot(QStringLiteral("longruns_%1_remark_layout").arg(QString::fromLatin1(size)), picture);
        const QRect place(remark->mapTo(Window::instance(), QPoint()), remark->size());
        const QString cut = linesCut(remark, picture.copy(place));
        QVERIFY2(cut.isEmpty(), qPrintable(cut + QStringLiteral(": ") + QString(lines).replace(QLatin1Char('\n'), QLatin1Char('|'))));
        // What lies below it: the panel's own room, then the rows after the
        // unfolded one, each drawn where it lies.
        const QRect panel(cell->contentV()->mapTo(Window::instance(), QPoint()), cell->contentV()->size());
        QVERIFY(panel.contains(place));
        QVERIFY(QRect(cell->mapTo(Window::instance(), QPoint()), cell->size()).contains(panel));
        const QStringList faults = textFaults(Window::instance(), picture);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Every screen the app registers, shown at the phone's width: no label
    // that wraps measures, at its width, a height other than that of the
    // lines it draws (as tall as they are, or as the least the screen set).
    void everySceneMeasuresWhatItDraws_data()
    {
        QTest::addColumn<QByteArray>("size");
        QTest::newRow("320x568") << QByteArray("320x568");
        QTest::newRow("375x667") << QByteArray("375x667");
    }
    void everySceneMeasuresWhatItDraws()
    {
        QFETCH(QByteArray, size);
        start(size);
        QStringList boards = Storyboard::storyboards();
        boards.sort();
        QStringList faults;
        int scenes = 0;
        int labels = 0;
        for (const QString &board : std::as_const(boards)) {
            for (const QString &scene : Storyboard::scenes(board)) {
                ViewController *screen = Storyboard::instantiate(board, scene);
                QVERIFY2(screen, qPrintable(board + QLatin1Char('/') + scene));
                m_phone.tabs->present(screen, false);
                waitUntil(networkIdle, 3000);
                Clock::advance(1.0);
                waitUntil(networkIdle, 3000);
                flushEvents();
                ++scenes;
                for (QLabel *label : Window::instance()->findChildren<QLabel *>()) {
                    // Rich text and text a person may select are laid out
                    // as a document, measured and drawn alike by QLabel.
                    if (!label->isVisible() || !label->wordWrap() || label->text().isEmpty() || label->width() <= 0
                        || label->textFormat() == Qt::RichText
                        || (label->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)))
                        continue;
                    ++labels;
                    const Label::Shown drawn = Label::shown(label);
                    const QMargins around = label->contentsMargins();
                    const int lines = QFontMetrics(drawn.font)
                                          .boundingRect(QRect(0, 0, 1, 1 << 24), Qt::AlignLeft | Qt::AlignTop, drawn.text)
                                          .height()
                                      + around.top() + around.bottom() + 2 * label->margin();
                    const int measured = label->heightForWidth(label->width());
                    if (measured != std::max(lines, label->minimumHeight()))
                        faults << QStringLiteral("%1/%2 %3 \"%4\": %5 px at %6, its lines %7 px")
                                      .arg(board, scene, label->objectName(), label->text().left(30))
                                      .arg(measured)
                                      .arg(label->width())
                                      .arg(lines);
                }
                for (AlertController *alert : AlertController::visibleAlerts())
                    alert->dismiss();
                NormalAlertView::dismiss(false);
                if (m_phone.tabs->presentedViewController())
                    m_phone.tabs->dismiss(false);
                flushEvents();
                QVERIFY2(!m_phone.tabs->presentedViewController(), qPrintable(board + QLatin1Char('/') + scene));
            }
        }
        QVERIFY2(scenes > 40, qPrintable(QString::number(scenes)));
        QVERIFY2(labels > 0, "no label that wraps on show");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QUORVEL_TEST_MAIN(TestLongRuns)
#include "tst_longruns.moc"
