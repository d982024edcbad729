#include "FundsTestSupport.h"

#include "funds/AddBankCardVC.h"
#include "funds/MyBankListVC.h"
#include "platform/AppHome.h"
#include "platform/NavigationController.h"
#include "platform/Network.h"
#include "platform/PickerWheel.h"
#include "platform/PropertyList.h"
#include "funds/VTQAddBankCardVC.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "support/CuttingProxy.h"
#include "ui/NVButton.h"
#include "ui/NormalAlertView.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainterPath>

using namespace FundsTest;

class TestBankCards : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;

    MyBankListVC *openList()
    {
        auto *list = qobject_cast<MyBankListVC *>(MyAccountPageJumpMethod::jumpToMyBankListVCFromVC(m_app->root));
        if (!list)
            return nullptr;
        flushEvents();
        if (!QTest::qWaitFor([&] { return list->isAddBank(); }, 5000))
            return nullptr;
        return list;
    }

    static constexpr char kListPath[] = "/app/account/banklist.html";
    int listRequests() { return m_app->requestCount(QLatin1String(kListPath)); }

    static bool failureShown(MyBankListVC *list)
    {
        return list->networkProblemView() && list->networkProblemView()->isVisible();
    }

    BanKCardCell *cellAt(MyBankListVC *list, int row)
    {
        list->bankCardList()->reloadData();
        return qobject_cast<BanKCardCell *>(list->bankCardList()->cellForRowAt(IndexPath(0, row)));
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
    }
    void cleanup() { m_app.reset(); }

    void cardFaces()
    {
        MyBankListVC *list = openList();
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("我的银行卡"));
        QCOMPARE(list->bankCardList()->numberOfRows(0), 1);
        BanKCardCell *cell = cellAt(list, 0);
        QVERIFY(cell);
        QCOMPARE(cell->bankCardNum()->text(), QStringLiteral("6222 **** **** 0123")); // the server's mask, unchanged
        QCOMPARE(cell->bankCardName()->text(), QStringLiteral("中国工商银行"));
        QVERIFY(!cell->bankCardView()->isPlaceholder());
        QCOMPARE(cell->bankCardView()->startColor(), QColor(QStringLiteral("#E75C65")));
        QCOMPARE(cell->bankCardView()->endColor(), QColor(QStringLiteral("#E14D79")));
        QCOMPARE(list->bankCardList()->rectForRow(IndexPath(0, 0)).height(), 130);
        QVERIFY(list->editButton()->isVisible()); // adding another stays open beside the cards
        QVERIFY(!failureShown(list));
        screenshot(QStringLiteral("bankcards-list"));

        // The top corners curve, the bottom ones are square.
        const QPainterPath border = BankCardFace::borderPath(QSizeF(300, 120));
        QVERIFY(!border.contains(QPointF(1, 1)));
        QVERIFY(!border.contains(QPointF(299, 1)));
        QVERIFY(border.contains(QPointF(1, 119)));
        QVERIFY(border.contains(QPointF(299, 119)));
    }

    // Unbinding goes through the signed page; its "mobile:" link leaves the list too.
    void unbindThroughSignedPage()
    {
        MyBankListVC *list = openList();
        QVERIFY(list);
        list->bankCardList()->tapRow(IndexPath(0, 0));
        QVERIFY(NormalAlertView::hasSharedView());
        QCOMPARE(NormalAlertView::sharedView()->tag(), QStringLiteral("解绑"));
        QCOMPARE(list->bankCard(), QStringLiteral("6222021234567890123"));
        list->normalAlertViewOkClicked(NormalAlertView::sharedView());
        flushEvents();
        QVERIFY(qobject_cast<NVWebViewVC *>(m_app->top()));
        QCOMPARE(m_app->top()->title(), QStringLiteral("解绑银行卡"));
        const QUrl url = openedPage();
        QCOMPARE(url.path(), QStringLiteral("/app/account/disableBank.html"));
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("bankNo")), QStringLiteral("6222021234567890123"));
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("ifweb")), QStringLiteral("1"));
        QVERIFY(fetchPage(url).body.contains("mobile:finish"));
        QVERIFY(m_app->account().bankCards.isEmpty());

        RecordingWebView::last()->simulateNavigation(QUrl(QStringLiteral("mobile:finish")));
        flushEvents();
        QCOMPARE(m_app->top(), m_app->root); // the page and the list are left together
    }

    // The page's answer lost after the sandbox unbound the card (the code the
    // engine reports for a cut answer): the outcome is unknown, and the list
    // gone back to no longer shows the card.
    void unbindingWhosePageBreaks()
    {
        MyBankListVC *list = openList();
        QVERIFY(list);
        list->bankCardList()->tapRow(IndexPath(0, 0));
        list->normalAlertViewOkClicked(NormalAlertView::sharedView());
        flushEvents();
        QVERIFY(qobject_cast<NVWebViewVC *>(m_app->top()));
        QVERIFY(fetchPage(openedPage()).body.contains("mobile:finish"));
        QVERIFY(m_app->account().bankCards.isEmpty());
        RecordingWebView::last()->simulateLoadFailed(WebView::NetworkConnectionLost);
        // Read on the page, once.
        const QString unknown = QStringLiteral("结果未知，请在我的银行卡中查看");
        QCOMPARE(RecordingWebView::last()->message(), unknown);
        QVERIFY(!Hud::history().contains(Hud::State{Hud::Kind::Info, unknown}));

        tap(Window::instance()->findChild<Button *>(QStringLiteral("webBackButton")));
        QCOMPARE(m_app->top(), static_cast<ViewController *>(list));
        QTRY_COMPARE_WITH_TIMEOUT(list->bankCardList()->viewModel().bankCardList.size(), size_t(0), 5000);
    }

    // Coming back to the list asks for it once more and shows what changed meanwhile.
    void reloadsOnReturn()
    {
        MyBankListVC *list = openList();
        QVERIFY(list);
        QCOMPARE(list->bankCardList()->viewModel().bankCardList.size(), size_t(1));
        auto requests = [&] { return int(m_app->server().requestsTo(QStringLiteral("/app/account/banklist.html")).size()); };
        QTRY_VERIFY_WITH_TIMEOUT(ScreenTest::networkIdle(), 5000);
        const int before = requests();
        list->navigationController()->push(new ViewController, false);
        flushEvents();
        m_app->account().bankCards = QJsonArray(); // unbound elsewhere
        list->navigationController()->pop(false);
        flushEvents();
        QTRY_COMPARE_WITH_TIMEOUT(list->bankCardList()->viewModel().bankCardList.size(), size_t(0), 5000);
        QCOMPARE(requests(), before + 1);
    }

    // One opening asks for the list once; until the answer comes nothing
    // offers to bind a card, since nobody knows yet whether one is bound.
    void oneRequestPerOpening()
    {
        m_app->server().holdAnswers(QLatin1String(kListPath));
        auto *list = qobject_cast<MyBankListVC *>(MyAccountPageJumpMethod::jumpToMyBankListVCFromVC(m_app->root));
        QVERIFY(list);
        QTRY_COMPARE_WITH_TIMEOUT(m_app->server().heldCount(), 1, 5000);
        flushEvents(); // the table's own start of refreshing has come and gone
        QVERIFY(list->bankCardList()->isRefreshing());
        QCOMPARE(list->bankCardList()->numberOfRows(0), 0);
        QVERIFY(!list->editButton()->isVisible());
        QVERIFY(!failureShown(list));

        m_app->server().releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(list->isAddBank(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(ScreenTest::networkIdle(), 5000);
        flushEvents();
        QCOMPARE(listRequests(), 1);
        QVERIFY(!list->bankCardList()->isRefreshing());
        QCOMPARE(list->bankCardList()->numberOfRows(0), 1);
        QVERIFY(!cellAt(list, 0)->bankCardView()->isPlaceholder());
        QVERIFY(list->editButton()->isVisible());
    }

    // A list that failed is no "no card": the failure view with 重新加载 lies
    // over the screen, no placeholder and no button offers to bind another,
    // and a retry once the server answers again shows the card.
    void failedListOffersRetry_data()
    {
        QTest::addColumn<bool>("connectionCut");
        QTest::newRow("connection cut") << true;
        QTest::newRow("server refused") << false;
    }
    void failedListOffersRetry()
    {
        QFETCH(bool, connectionCut);
        std::unique_ptr<CuttingProxy> proxy;
        if (connectionCut) {
            proxy = std::make_unique<CuttingProxy>(m_app->server());
            QVERIFY(proxy->isRunning());
            proxy->routeAppThrough();
            NvAppService::sharedInstance().configureFromSettings();
            proxy->cut(QLatin1String(kListPath), 0);
        } else {
            m_app->server().setOverride(QLatin1String(kListPath), SandboxServer::fail(1005, QStringLiteral("系统繁忙")));
        }
        auto *list = qobject_cast<MyBankListVC *>(MyAccountPageJumpMethod::jumpToMyBankListVCFromVC(m_app->root));
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(failureShown(list), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(ScreenTest::networkIdle(), 5000);
        QCOMPARE(list->networkProblemView()->refreshButtonView->title(), QStringLiteral("重新加载"));
        QCOMPARE(list->bankCardList()->numberOfRows(0), 0);
        QVERIFY(!list->bankCardList()->isRefreshing());
        QVERIFY(!list->editButton()->isVisible());
        QVERIFY(!list->isAddBank());
        screenshot(QStringLiteral("bankcards-failed"));

        // Still failing: the view stays.
        list->networkProblemView()->refreshButton();
        QTRY_VERIFY_WITH_TIMEOUT(ScreenTest::networkIdle(), 10000);
        flushEvents();
        QVERIFY(failureShown(list));
        QCOMPARE(list->bankCardList()->numberOfRows(0), 0);

        if (proxy)
            proxy->clearCuts();
        else
            m_app->server().clearOverrides();
        const int before = listRequests();
        tap(list->networkProblemView()->refreshButtonView);
        QTRY_VERIFY_WITH_TIMEOUT(list->isAddBank(), 10000);
        QCOMPARE(listRequests(), before + 1);
        QVERIFY(!list->networkProblemView());
        QCOMPARE(list->bankCardList()->numberOfRows(0), 1);
        QCOMPARE(cellAt(list, 0)->bankCardNum()->text(), QStringLiteral("6222 **** **** 0123"));
        QVERIFY(list->editButton()->isVisible());
    }

    // Only the newest answer counts. The list is asked for again (coming
    // back to it) while the first answer is still out; the second shows the
    // cards as they are now (none: unbound meanwhile), and the first, when
    // it comes back at last (failed), changes nothing: no failure view over
    // the answered list, the button to bind a card still there.
    void anOlderAnswerComingLastChangesNothing()
    {
        auto proxy = std::make_unique<CuttingProxy>(m_app->server());
        QVERIFY(proxy->isRunning());
        proxy->routeAppThrough();
        NvAppService::sharedInstance().configureFromSettings();
        proxy->hold(QLatin1String(kListPath));
        auto *list = qobject_cast<MyBankListVC *>(MyAccountPageJumpMethod::jumpToMyBankListVCFromVC(m_app->root));
        QVERIFY(list);
        QTRY_COMPARE_WITH_TIMEOUT(proxy->heldCount(), 1, 5000);
        proxy->clearCuts();
        {
            const auto guard = m_app->state().lock();
            m_app->account().bankCards = QJsonArray(); // unbound elsewhere
        }
        list->navigationController()->push(new ViewController, false);
        flushEvents();
        list->navigationController()->pop(false);
        QTRY_VERIFY_WITH_TIMEOUT(list->isAddBank(), 5000);
        QCOMPARE(listRequests(), 2);
        QCOMPARE(list->bankCardList()->viewModel().bankCardList.size(), size_t(0));
        QVERIFY(list->editButton()->isVisible());

        proxy.reset(); // the first answer's connection closes unanswered
        NvAppService::sharedInstance().configureFromSettings();
        QTRY_VERIFY_WITH_TIMEOUT(ScreenTest::networkIdle(), 5000);
        flushEvents();
        QVERIFY(!failureShown(list));
        QVERIFY(list->editButton()->isVisible());
        QVERIFY(!list->bankCardList()->isRefreshing());
    }

    // A reload that fails while cards are on show leaves them: they were
    // bound a moment ago, and the error has said what went wrong.
    void failedReloadKeepsTheCards()
    {
        MyBankListVC *list = openList();
        QVERIFY(list);
        m_app->server().setOverride(QLatin1String(kListPath), SandboxServer::fail(1005, QStringLiteral("系统繁忙")));
        Hud::clearHistory();
        list->navigationController()->push(new ViewController, false);
        list->navigationController()->pop(false);
        QTRY_VERIFY_WITH_TIMEOUT(hudShowed(Hud::Kind::Error, QStringLiteral("系统繁忙")), 5000);
        flushEvents();
        QVERIFY(!failureShown(list));
        QCOMPARE(list->bankCardList()->numberOfRows(0), 1);
        QVERIFY(!cellAt(list, 0)->bankCardView()->isPlaceholder());
        QVERIFY(list->editButton()->isVisible());
    }

    void cardWithoutNumberIsNotOffered()
    {
        QJsonObject card = m_app->account().bankCards.first().toObject();
        card.insert("cardNumber", "");
        m_app->account().bankCards = QJsonArray{card};
        MyBankListVC *list = openList();
        QVERIFY(list);
        Hud::clearHistory();
        list->bankCardList()->tapRow(IndexPath(0, 0));
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("该银行卡暂不能解绑")));
        QVERIFY(!NormalAlertView::hasSharedView() || !NormalAlertView::sharedView()->isVisible());
    }

    // No card: one white placeholder that opens the binding form; binding adds the card.
    void placeholderAndBinding()
    {
        m_app->account().bankCards = QJsonArray();
        MyBankListVC *list = openList();
        QVERIFY(list);
        QCOMPARE(list->bankCardList()->numberOfRows(0), 1);
        BanKCardCell *cell = cellAt(list, 0);
        QVERIFY(cell);
        QVERIFY(cell->bankCardView()->isPlaceholder());
        QCOMPARE(cell->noneImage()->text(), QStringLiteral("+"));
        QVERIFY(list->editButton()->isVisible());
        QVERIFY(!failureShown(list));
        list->bankCardList()->tapRow(IndexPath(0, 0));
        flushEvents();
        auto *form = qobject_cast<VTQAddBankCardVC *>(m_app->top());
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("添加银行卡"));

        type(form->bankCardTF(), QStringLiteral("62258801a23456789012345"));
        QCOMPARE(form->bankCardTF()->text(), QStringLiteral("6225880123456789012")); // digits only, 19 at most
        Hud::clearHistory();
        tap(form->sureBtn());
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("两次输入不一致")));
        type(form->bankCardAgainTF(), QStringLiteral("6225880123456789012"));
        tap(form->sureBtn());
        QVERIFY(!form->sureBtn()->isEnabled()); // one binding at a time
        QTRY_VERIFY_WITH_TIMEOUT(hudShowed(Hud::Kind::Success, QStringLiteral("绑卡成功")), 5000);
        flushEvents();
        QCOMPARE(m_app->top(), list);
        QCOMPARE(m_app->account().bankCards.size(), 1);
        QCOMPARE(m_app->account().bankCards.first().toObject().value("bankName").toString(), QStringLiteral("招商银行"));
        QTRY_COMPARE_WITH_TIMEOUT(list->bankCardList()->viewModel().bankCardList.size(), size_t(1), 5000);
    }

    // The older form: bank and area from lists, the number checked, the session of its preparation.
    void olderBindingForm()
    {
        const QVariantMap beijing{{"name", "北京市"}, {"areaCode", "110000"},
                                  {"city", QVariantList{QVariantMap{{"name", "北京市"}, {"areaCode", "110100"}}}}};
        const QVariantMap guangdong{{"name", "广东省"}, {"areaCode", "440000"},
                                    {"city", QVariantList{QVariantMap{{"name", "广州市"}, {"areaCode", "440100"}},
                                                          QVariantMap{{"name", "深圳市"}, {"areaCode", "440300"}}}}};
        QVERIFY(PropertyList::writeFile(AppHome::documentPath(QStringLiteral("areaData.plist")),
                                        QVariantMap{{"province", QVariantList{beijing, guangdong}}}));
        auto *form = qobject_cast<AddBankCardVC *>(
            MyAccountPageJumpMethod::jumpToAddBankCardTableViewControllerFromVC(m_app->root));
        QVERIFY(form);
        QTRY_COMPARE_WITH_TIMEOUT(form->realNameLabel()->text(), QStringLiteral("*伟"), 5000);

        Hud::clearHistory();
        tap(form->sureButton());
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("请选择开户银行")));
        tap(form->bankButton());
        QVERIFY(form->myPickerView());
        form->myPickerView()->pickerViewClickButton(1);
        QCOMPARE(form->bankButton()->title(), QStringLiteral("中国工商银行"));
        type(form->bankCardNoTextField(), QStringLiteral("62170000100012345"));
        tap(form->sureButton());
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("银行账号不符合规则")));
        type(form->bankCardNoTextField(), QStringLiteral("67"));
        tap(form->sureButton());
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("请选择所在地区")));

        tap(form->areaButton());
        PickerWheel *wheel = form->myPickerView()->pickerView();
        wheel->spinTo(1, 0);
        QCOMPARE(wheel->numberOfRows(1), 2);
        wheel->spinTo(1, 1);
        form->myPickerView()->pickerViewClickButton(1);
        QCOMPARE(form->areaButton()->title(), QStringLiteral("广东省 深圳市"));
        tap(form->sureButton());
        QTRY_VERIFY_WITH_TIMEOUT(hudShowed(Hud::Kind::Success, QStringLiteral("绑卡成功")), 5000);
        const QList<SandboxRequest> sent = m_app->server().requestsTo(QStringLiteral("/app/account/addBank.html"));
        QCOMPARE(sent.last().params.value("bankId"), QStringLiteral("1"));
        QCOMPARE(sent.last().params.value("province"), QStringLiteral("440000"));
        QCOMPARE(sent.last().params.value("city"), QStringLiteral("440300"));
        QCOMPARE(m_app->account().bankCards.size(), 2);
    }

    // A bank picker opened before the form's banks came (an empty wheel)
    // closes as its cancel when they come: its 确定 never picks a bank the
    // person was not shown.
    void bankPickerOpenedBeforeTheBanksCame()
    {
        auto *form = qobject_cast<AddBankCardVC *>(
            MyAccountPageJumpMethod::jumpToAddBankCardTableViewControllerFromVC(m_app->root));
        QVERIFY(form);
        form->selectBankButton(); // its button's tap, quicker than the answer
        QPointer<PickerView> picker = form->myPickerView();
        QVERIFY(picker && picker->isVisible());
        QCOMPARE(picker->pickerView()->numberOfRows(0), 0);
        QTRY_COMPARE_WITH_TIMEOUT(form->realNameLabel()->text(), QStringLiteral("*伟"), 5000);
        QVERIFY(!picker || !picker->isVisible());
        if (picker)
            picker->pickerViewClickButton(PickerView::kConfirmTag);
        QCOMPARE(form->bankButton()->title(), QStringLiteral("请选择开户银行"));
    }

    void bindingChecks_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "6225880123456789012" << "请输入银行账号";
        QTest::newRow("different") << "6225880123456789012" << "6225880123456789013" << "两次输入不一致";
        QTest::newRow("equal") << "622588012345" << "622588012345" << "";
    }
    void bindingChecks()
    {
        QFETCH(QString, number);
        QFETCH(QString, again);
        QFETCH(QString, message);
        QCOMPARE(VTQAddBankCardVC::validate(number, again), message);
    }
};

QUORVEL_TEST_MAIN(TestBankCards)
#include "tst_bankcards.moc"
