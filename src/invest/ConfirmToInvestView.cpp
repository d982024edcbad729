/*
 * Builds and shows the payment confirmation overlay in one call. It picks a host view, lays out a
 * card sized from rows(), and connects 取消 to cleanUp and 确认 to finshInputPwd. The m_closing flag
 * makes sure the delegate hears at most one answer. The controller is held through a QPointer, so
 * no answer reaches a controller that has been destroyed.
 */
#include "ConfirmToInvestView.h"

#include "TenderTableViewModel.h"
#include "core/NSString_FormatNumber.h"
#include "core/NvMoney.h"
#include "platform/Button.h"
#include "platform/ClickShield.h"
#include "platform/NavigationController.h"

#include <QLabel>
#include <QPainter>

ConfirmToInvestView::ConfirmToInvestView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("confirmToInvestView"));
}

QList<ConfirmToInvestView::Row> ConfirmToInvestView::rows() const
{
    // Without extra info the list is empty and the card holds only the heading and the two
    // buttons.
    if (!needShowExtraInfo)
        return {};
    auto yuan = [](qint64 cents) { return QStringLiteral("%1元").arg(NvMoney::groupedText(cents)); };
    // The paid amount is clamped at 0, so a negative inputCents shows as 0元.
    return {
        {QStringLiteral("红包"), yuan(redCents)},
        {QStringLiteral("加息券"), FormatNumber::stringFormatPercentNumberWithFloat(float(uprateAmount))},
        {QStringLiteral("实际投资"), yuan(payCents)},
        {QStringLiteral("实际支付"), yuan(qMax<qint64>(inputCents, 0))},
    };
}

void ConfirmToInvestView::showConfirmViewWithController(ViewController *controller)
{
    // The cast gives null when the controller is not a ConfirmToInvestViewDelegate; the card then
    // closes without telling anyone.
    m_delegate = dynamic_cast<ConfirmToInvestViewDelegate *>(controller);
    m_delegateObject = controller;
    QWidget *host = controller && controller->navigationController() ? controller->navigationController()->view()
                    : controller                                       ? controller->view()
                                                                       : nullptr;
    // With no host the view is neither parented nor shown.
    if (!host)
        return;
    setParent(host);
    setGeometry(host->rect());

    const QList<Row> list = rows();
    // For example, four rows give 4 × 44 + 44 + 60 = 280 pixels. No rows give 104.
    const int height = cardHeight(int(list.size()));
    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("confirmCard"));
    m_card->setAutoFillBackground(true);
    QPalette pal = m_card->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_card->setPalette(pal);
    // The card is centred on the host. For example, a host 375 wide gives x = (375 − 280) / 2 =
    // 47.
    m_card->setGeometry((width() - kCardWidth) / 2, (this->height() - height) / 2, kCardWidth, height);

    auto label = [](QWidget *parent, const QString &text, const QColor &color, Qt::Alignment align) {
        auto *l = new QLabel(text, parent);
        QFont f = l->font();
        f.setPixelSize(15);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, color);
        l->setPalette(p);
        l->setAlignment(align | Qt::AlignVCenter);
        return l;
    };
    QLabel *heading = label(m_card, title, Qt::darkGray, Qt::AlignHCenter);
    heading->setObjectName(QStringLiteral("confirmTitle"));
    heading->setGeometry(0, 7, kCardWidth, 30);
    // The rows start under the 44-pixel heading area and each takes kRowHeight, so y ends where
    // the footer begins.
    int y = kHeaderHeight;
    for (const Row &row : list) {
        label(m_card, row.title, Qt::darkGray, Qt::AlignLeft)->setGeometry(15, y, 110, kRowHeight);
        QLabel *detail = label(m_card, row.detail, QColor(255, 128, 0), Qt::AlignRight);
        detail->setObjectName(QStringLiteral("detail_") + row.title);
        detail->setGeometry(125, y, kCardWidth - 140, kRowHeight);
        y += kRowHeight;
    }
    auto line = [this](int x, int ly, int w, int h) {
        auto *l = new QWidget(m_card);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(0xdd, 0xdd, 0xdd));
        l->setPalette(p);
        l->setGeometry(x, ly, w, h);
    };
    // A full-width rule sits above the footer, and a vertical rule halves it between the two
    // buttons.
    line(0, y, kCardWidth, 1);
    line(kCardWidth / 2, y + 1, 1, kFooterHeight - 1);
    m_cancel = new Button(QStringLiteral("取消"), m_card);
    m_cancel->setObjectName(QStringLiteral("confirmCancel"));
    m_cancel->setTitleColor(QColor(0x00, 0x7a, 0xff));
    m_cancel->setGeometry(0, y + 1, kCardWidth / 2, kFooterHeight - 1);
    m_confirm = new Button(QStringLiteral("确认"), m_card);
    m_confirm->setObjectName(QStringLiteral("confirmSure"));
    m_confirm->setTitleColor(QColor(0x00, 0x7a, 0xff));
    m_confirm->setGeometry(kCardWidth / 2 + 1, y + 1, kCardWidth / 2 - 1, kFooterHeight - 1);
    connect(m_cancel, &Button::touchUpInside, this, &ConfirmToInvestView::cleanUp);
    connect(m_confirm, &Button::touchUpInside, this, &ConfirmToInvestView::finshInputPwd);
    show();
    raise();
    // It comes up under the finger that tapped "确认投资": a fast second tap
    // must not pay before the investor has seen what is asked.
    ClickShield::cover(this);
}

void ConfirmToInvestView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The host is dimmed with dark grey at alpha 153, about 60%.
    p.fillRect(rect(), QColor(45, 45, 45, 153));
}

void ConfirmToInvestView::cleanUp()
{
    // The flag is set first, so a confirm tap that arrives during teardown is ignored.
    m_closing = true;
    hide();
    // Unparenting takes the overlay off the host at once; the deletion itself waits for the event
    // loop.
    setParent(nullptr);
    deleteLater();
}

void ConfirmToInvestView::finshInputPwd()
{
    if (m_closing)
        return;
    // The card is removed before the delegate runs, so the delegate already works with the overlay
    // gone.
    cleanUp();
    if (m_delegate && m_delegateObject)
        m_delegate->sureToInputPayPwd(std::nullopt);
}
