// Every amount field of the app typed into as a person types on a desktop
// keyboard: a point first, a point in the middle of the number, and a point
// after two decimals. A field that takes decimals keeps taking digits after a
// point it refused; a whole-number field keeps the fraction out of its number.
#include "FundsTestSupport.h"

#include "autotender/AutoTenderSettingCells.h"
#include "funds/CashTableViewController.h"
#include "funds/RechargeTableViewController.h"
#include "funds/FundsSegementVC.h"
#include "invest/AssignedClaimTableView.h"
#include "invest/AssignedClaimVC.h"
#include "invest/CalculatorView.h"
#include "invest/InvestScenes.h"
#include "invest/ProduListViewCellModel.h"
#include "invest/PurchaseProductsVC.h"
#include "invest/TenderTableView.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "routing/ProductPageJumpMethod.h"
#include "support/DemoHolding.h"
#include "ui/TextFieldTableViewCell.h"

using namespace FundsTest;

// Runs one data-driven check over seven amount fields: each row names a field, the characters
// typed and the text the field must show afterwards. init() builds a fresh App and registers the
// invest scenes, and cleanup() drops it, so every row starts from its own sandbox and navigation
// stack. open() maps the row's name to a helper that reaches the field the way its screen does,
// either through a jump method and a wait for the screen's data or by building a card or cell
// directly. Each helper returns null when it cannot reach its field, and the test then fails that
// row under the field's name.
class TestAmountFields : public QObject
{
    Q_OBJECT
private:
    // Rebuilt by init() for each row and released by cleanup(); every field helper reaches the
    // root view through it.
    std::unique_ptr<App> m_app;

    TextField *rechargeField()
    {
        // Null when openQuickRecharge() could not reach the quick-recharge page or its data never
        // arrived.
        RechargeTableViewController *form = m_app->openQuickRecharge();
        return form ? form->moneyTF() : nullptr;
    }

    TextField *withdrawField()
    {
        auto *form = qobject_cast<CashTableViewController *>(
            MyAccountPageJumpMethod::jumpToCashTableViewControllerFromVC(m_app->root));
        flushEvents();
        // The clock was made manual in App and moves only when advanced, so half a second is
        // stepped before the withdraw model is awaited.
        Clock::advance(0.5);
        // A null form, or a model still absent after 5000 ms, gives null.
        if (!form || !QTest::qWaitFor([&] { return form->model().has_value(); }, 5000))
            return nullptr;
        return form->moneyTF();
    }

    TextField *purchaseField()
    {
        // The first product's uuid from the sandbox market is stored in the scene context under
        // detailBorrowId before the purchase screen is opened.
        NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"))
            ->setString(m_app->state().market.products.at(0).toObject().value("uuid").toString(),
                        QStringLiteral("detailBorrowId"));
        auto *screen = qobject_cast<PurchaseProductsVC *>(
            ProductPageJumpMethod::jumpToPurchaseProductVCFromVC(m_app->root, 0));
        flushEvents();
        if (!screen || !QTest::qWaitFor([&] { return screen->viewModel().has_value(); }, 5000))
            return nullptr;
        return screen->tableView()->textCell()->inputMoney();
    }

    TextField *listingField()
    {
        // The demo transferable holding is placed under bondInfo before the listing screen is
        // opened.
        NvSceneContext::contextWithId(QStringLiteral("bondInfo"))
            ->setObject(QVariant::fromValue(demoTransferableHolding()), QStringLiteral("bondInfo"));
        auto *form = qobject_cast<AssignedClaimVC *>(MyAccountPageJumpMethod::jumpToAssignedClaimVCFromVC(m_app->root));
        flushEvents();
        if (!form || !QTest::qWaitFor([form] { return form->tableView()->viewModel().has_value(); }, 5000))
            return nullptr;
        return form->tableView()->claimTextField();
    }

    TextField *calculatorField()
    {
        // The card covers the root view's rect, and its amount and earnings are set before it is
        // shown; the field comes from the view that the show call returns.
        auto *card = new CalculatorView(m_app->root->view()->rect());
        card->amount = 100000;
        card->possibleEarnedAmount = 12000;
        return UtilityView::showCalculatorViewWithCau(m_app->root, card)->investAmountTextField;
    }

    TextField *autoTenderAmountField()
    {
        // The cell is built directly on the root view at 375 by 162 and shown, and its fixed
        // button is tapped before the amount field is returned.
        auto *cell = new AutoTenderSettingFirstStyleCell(m_app->root->view());
        cell->setGeometry(0, 0, 375, 162);
        cell->show();
        tap(cell->fixedBtn());
        return cell->fixedAmountInputTextField();
    }

    TextField *autoTenderRateField()
    {
        // As with the amount cell, but the limit button is tapped before the rate field is
        // returned.
        auto *cell = new AutoTenderSettingThirdStyleCell(m_app->root->view());
        cell->setGeometry(0, 0, 375, 162);
        cell->show();
        tap(cell->limintBtn());
        return cell->aprInputTextField();
    }

    TextField *open(const QString &name)
    {
        // Names must match exactly; an unknown name returns null and fails the row.
        if (name == "recharge")
            return rechargeField();
        if (name == "withdraw")
            return withdrawField();
        if (name == "purchase")
            return purchaseField();
        if (name == "listing")
            return listingField();
        if (name == "calculator")
            return calculatorField();
        if (name == "auto-tender amount")
            return autoTenderAmountField();
        if (name == "auto-tender rate")
            return autoTenderRateField();
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
        // Registered after App's constructor has already registered the funds scenes and logged
        // on, and before any row can open the purchase screen.
        registerInvestScenes();
    }
    void cleanup() { m_app.reset(); }

    void pointTypedIntoAmountField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Decimal fields: a point in an empty field is refused, the digits are not.
        QTest::newRow("recharge, point first") << "recharge" << ".1000" << "1000";
        // Example: typing 12.34.5 into recharge leaves 12.34, because the second point is refused
        // and the 5 would be a third decimal.
        QTest::newRow("recharge, point inside") << "recharge" << "12.34" << "12.34";
        QTest::newRow("recharge, point after two decimals") << "recharge" << "12.34.5" << "12.34";
        QTest::newRow("withdraw, point first") << "withdraw" << ".1000" << "1000";
        QTest::newRow("withdraw, point inside") << "withdraw" << "12.34" << "12.34";
        QTest::newRow("withdraw, point after two decimals") << "withdraw" << "12.34.5" << "12.34";
        // The calculator takes one point anywhere, seven characters in all.
        QTest::newRow("calculator, point first") << "calculator" << ".1000" << ".1000";
        QTest::newRow("calculator, point inside") << "calculator" << "12.34" << "12.34";
        // Here the second point is refused but the 5 is kept, giving 12.345, six characters and
        // within the seven allowed.
        QTest::newRow("calculator, second point") << "calculator" << "12.34.5" << "12.345";
        // The listing takes two decimals after a point, and no lone point.
        QTest::newRow("listing, point first") << "listing" << ".1000" << "1000";
        QTest::newRow("listing, point inside") << "listing" << "12.34" << "12.34";
        QTest::newRow("listing, point after two decimals") << "listing" << "12.34.5" << "12.34";
        // Whole yuan only: the fraction never joins the number.
        QTest::newRow("purchase, point first") << "purchase" << ".1000" << "";
        // The point and every digit after it stay out of the number, so 12.34 shows 12.
        QTest::newRow("purchase, point inside") << "purchase" << "12.34" << "12";
        QTest::newRow("purchase, point after two decimals") << "purchase" << "12.34.5" << "12";
        // The auto-tender fields count characters only; the amount's number
        // pad has no point, so it takes whole yuan, the rate's decimal pad has.
        QTest::newRow("auto-tender amount, point first") << "auto-tender amount" << ".1000" << "";
        // With no point on the pad, 12.34 shows 12.
        QTest::newRow("auto-tender amount, point inside") << "auto-tender amount" << "12.34" << "12";
        QTest::newRow("auto-tender rate, point first") << "auto-tender rate" << ".1000" << ".1000";
        QTest::newRow("auto-tender rate, point inside") << "auto-tender rate" << "12.34" << "12.34";
    }
    void pointTypedIntoAmountField()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        TextField *input = open(field);
        QVERIFY2(input, qPrintable(field));
        // The typed string goes to the field through type(), so the field's own filtering decides
        // what stays.
        type(input, typed);
        // QTEST compares the field's whole text with the row's shown column.
        QTEST(input->text(), "shown");
    }
};

QUORVEL_TEST_MAIN(TestAmountFields)
#include "tst_amountfields.moc"
