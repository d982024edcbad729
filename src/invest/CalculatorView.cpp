/*
 * The calculator card is built by buildContent, which wires the outlets and the close button to
 * the owning view. The view paints a dim backdrop and dismisses and deletes itself on close. Each
 * amount edit is checked by acceptsChange. The income label is then recomputed from the text as it
 * will read after the edit. UtilityView shows a prepared calculator over a controller's view.
 */
#include "CalculatorView.h"

#include "core/NSString_FormatNumber.h"
#include "core/NvAppSkinColor.h"
#include "core/calculateMethod.h"
#include "platform/Button.h"
#include "platform/TextField.h"
#include "platform/ViewController.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>

#include <limits>

namespace {

// The card's size; the rows, the close button and the unit labels at x 258 are placed inside this
// 300 by 230 area.
constexpr int kCardWidth = 300;
constexpr int kCardHeight = 230;

// Every caption is 40 pixels tall, which sets the height of each row on the card.
QLabel *caption(QWidget *parent, const QString &text, int x, int y, int w, int pixelSize = 15,
                const QColor &color = QColor(0x33, 0x33, 0x33))
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setGeometry(x, y, w, 40);
    return label;
}

TextField *field(QWidget *parent, const char *name, int y)
{
    auto *f = new TextField(parent);
    f->setObjectName(QLatin1String(name));
    f->setBorderStyle(TextField::BorderStyle::RoundedRect);
    // At y + 4, a 32-pixel field sits centred in the 40-pixel caption row that starts at y.
    f->setGeometry(100, y + 4, 150, 32);
    return f;
}

} // namespace

CalculatorView::CalculatorView(const QRect &frame, QWidget *parent) : ModalView(parent)
{
    setObjectName(QStringLiteral("calculatorView"));
    setGeometry(frame);
    setupContentViewWithNibName(QStringLiteral("CalculatorView"), Qt::transparent);
    // The outlets are QPointers that buildContent fills; these checks keep the constructor working
    // if any of them stayed null.
    if (investAmountTextField)
        investAmountTextField->setDelegate(this);
    if (investTimeTextField)
        investTimeTextField->setEnabled(false);
}

QWidget *CalculatorView::buildContent(CalculatorView *owner)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("calculatorCard"));
    card->setAutoFillBackground(true);
    QPalette palette = card->palette();
    palette.setColor(QPalette::Window, Qt::white);
    card->setPalette(palette);
    card->resize(kCardWidth, kCardHeight);

    auto *title = caption(card, QStringLiteral("收益计算器"), 0, 6, kCardWidth, 17);
    title->setAlignment(Qt::AlignCenter);
    auto *close = new Button(card);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setTitle(QStringLiteral("✕"));
    close->setTitleColor(QColor(0x99, 0x99, 0x99));
    close->setGeometry(kCardWidth - 44, 6, 40, 40);

    caption(card, QStringLiteral("投资金额"), 20, 56, 80);
    auto *amountField = field(card, "investAmountTextField", 56);
    amountField->setKeyboardType(TextField::KeyboardType::DecimalPad);
    amountField->setPlaceholder(QStringLiteral("请输入金额"));
    caption(card, QStringLiteral("元"), 258, 56, 30);

    caption(card, QStringLiteral("投资期限"), 20, 104, 80);
    auto *timeField = field(card, "investTimeTextField", 104);
    auto *unit = caption(card, QStringLiteral("天"), 258, 104, 30);
    unit->setObjectName(QStringLiteral("typeTimeLab"));

    caption(card, QStringLiteral("预期收益"), 20, 160, 80);
    auto *income = caption(card, QStringLiteral("0.00"), 100, 160, 150, 20, QColor(0xff, 0x95, 0x00));
    income->setObjectName(QStringLiteral("incomeLabel"));
    auto *moneyLabel = caption(card, QStringLiteral("元"), 258, 160, 30);
    moneyLabel->setObjectName(QStringLiteral("money"));

    // With no owner the card is still built, but nothing is wired and the close button does
    // nothing.
    if (owner) {
        owner->investAmountTextField = amountField;
        owner->investTimeTextField = timeField;
        owner->typeTimeLab = unit;
        owner->incomeLabel = income;
        owner->money = moneyLabel;
        owner->closeButton = close;
        QObject::connect(close, &Button::touchUpInside, owner, &CalculatorView::onCloseTapped);
    }
    return card;
}

void CalculatorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The backdrop is black at alpha 51 (0.2 × 255), drawn over the whole frame behind the card.
    painter.fillRect(rect(), QColor(0, 0, 0, int(0.2 * 255)));
}

void CalculatorView::closeEvent(QCloseEvent *event)
{
    // Accepting and then dismissing sends an outside close through the same dismiss-and-delete
    // path as the close button.
    event->accept();
    onCloseTapped();
}

bool CalculatorView::becomeFirstResponder()
{
    return investAmountTextField && investAmountTextField->becomeFirstResponder();
}

void CalculatorView::onCloseTapped()
{
    // A new card is made for every tap of the calculator button; this one is done.
    dismiss(true, [this] { deleteLater(); });
}

bool CalculatorView::acceptsChange(const QString &current, int location, int length, const QString &replacement)
{
    // Once the text holds 7 characters, only deletions (an empty replacement) pass. For example,
    // "1234567" can lose a digit but cannot gain one.
    if (current.size() >= 7 && !replacement.isEmpty())
        return false;
    if (replacement.size() > 20)
        return false;
    QString next = current;
    next.replace(location, length, replacement);
    // The edited text may hold at most one '.'. For example, "12.5" with "." typed at the end
    // would become "12.5." and is refused.
    return next.count(QLatin1Char('.')) <= 1;
}

QString CalculatorView::incomeText(const QString &typed, double amount, double possibleEarnedAmount)
{
    // The digits before any "." count (0 for none); the field's own rules
    // never hold more than a pasted 20 characters, so the
    // number saturates rather than overflows.
    const QString whole = typed.section(QLatin1Char('.'), 0, 0);
    // For example, typed "1234.5" gives the whole part "1234" and digits 1234. Typed "12a3" stops
    // at 'a' and gives 12.
    qint64 digits = 0;
    for (const QChar c : whole) {
        if (!c.isDigit())
            break;
        // digits * 10 + d stays within qint64 exactly when digits <= (max - d) / 10, so the test
        // is made before the multiply.
        if (digits > (std::numeric_limits<qint64>::max() - c.digitValue()) / 10) {
            digits = std::numeric_limits<qint64>::max();
            break;
        }
        digits = digits * 10 + c.digitValue();
    }
    return FormatNumber::stringFormatNumberWithFloat(
        calculateMethod::calculateProfitWithInputMoney(digits, amount, possibleEarnedAmount));
}

bool CalculatorView::shouldChangeCharactersInRange(TextField *textField, int location, int length,
                                                   const QString &replacement)
{
    // Only the amount field has rules here; any other field takes every change.
    if (textField != investAmountTextField)
        return true;
    const QString current = textField->text();
    if (!acceptsChange(current, location, length, replacement))
        return false;
    // The field's text has not changed yet when this runs, so the income is computed from the text
    // as it will read after the edit.
    QString next = current;
    next.replace(location, length, replacement);
    if (incomeLabel)
        incomeLabel->setText(incomeText(next, amount, possibleEarnedAmount));
    return true;
}

namespace UtilityView {

CalculatorView *showCalculatorViewWithCau(ViewController *controller, CalculatorView *calculator)
{
    // With a null controller or calculator nothing is shown, and the calculator comes back as it
    // was given.
    if (!controller || !calculator)
        return calculator;
    calculator->showOverSuperView(controller->view(), true);
    // Registering the view with the controller as a popup follows showing it over the controller's
    // view.
    controller->addPopup(calculator);
    return calculator;
}

} // namespace UtilityView
