/*
 * The lower block of the listing form. Its parts are placed by hand rather than by a layout. Its
 * height is the fixed rows plus the tip's wrapped height at the width minus the side margins.
 * setViewWidth and setTip resize the widget to that height. resizeEvent and layoutParts then stack
 * the name row, tip, agreement line and button from the top. A click on the agreement link is
 * passed on as protocolLinkActivated.
 */
#include "AssignedClaimBottomView.h"

#include "core/NvAppSkinColor.h"
#include "platform/Label.h"
#include "platform/TextField.h"
#include "ui/NVButton.h"

#include <QLabel>

namespace {

// viewHeight and layoutParts share these pixel sizes, so changing one changes both the computed
// height and where parts go. With these values the fixed part is 44+12+12+24+12+44+24 = 172.
constexpr int kSide = 18;
constexpr int kNameRowHeight = 44;
constexpr int kGap = 12;
constexpr int kProtocolHeight = 24;
constexpr int kButtonHeight = 44;
// Everything but the tip: name row, gaps, agreement line, button and margin.
constexpr int kFixedHeight = kNameRowHeight + kGap + kGap + kProtocolHeight + kGap + kButtonHeight + 2 * kGap;

const QColor kTipGray(0xaa, 0xaa, 0xaa); // the platform's light grey

} // namespace

AssignedClaimBottomView::AssignedClaimBottomView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("assignedClaimBottomView"));
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();

    m_nameRow = new QWidget(this);
    m_nameRow->setAutoFillBackground(true);
    QPalette rowPalette = m_nameRow->palette();
    rowPalette.setColor(QPalette::Window, Qt::white);
    m_nameRow->setPalette(rowPalette);
    m_nameCaption = new QLabel(QStringLiteral("债权名称"), m_nameRow);
    m_claimTitleTextField = new TextField(m_nameRow);
    m_claimTitleTextField->setObjectName(QStringLiteral("claimTitleTextField"));
    m_claimTitleTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_claimTitleTextField->setPlaceholder(QStringLiteral("请输入债权名称"));

    m_prompt = new Label::WrappingLabel(this);
    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_prompt->setWordWrap(true);
    m_prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont tipFont = m_prompt->font();
    tipFont.setPixelSize(12);
    m_prompt->setFont(tipFont);
    QPalette tipPalette = m_prompt->palette();
    tipPalette.setColor(QPalette::WindowText, kTipGray);
    m_prompt->setPalette(tipPalette);

    m_protocolLabel = new QLabel(this);
    m_protocolLabel->setObjectName(QStringLiteral("protocolLabel"));
    m_protocolLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label::useRichText(m_protocolLabel);
    m_protocolLabel->setText(QStringLiteral("<a href=\"protocol\" style=\"color:%1;text-decoration:none\">《债权转让协议》</a>")
                                 .arg(skin.mainColor().name()));
    m_protocolLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The connected signal takes no argument, so the link's href is dropped and any link in the
    // label gives the same signal.
    connect(m_protocolLabel, &QLabel::linkActivated, this, &AssignedClaimBottomView::protocolLinkActivated);

    m_okButton = new NVButton(QStringLiteral("确认转让"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->awakeFromNib();
    m_okButton->setEnabled(true);

    // At construction the width is the default 320, so the tip is measured at 284 wide.
    resize(int(m_viewWidth), int(viewHeight()));
}

void AssignedClaimBottomView::setViewWidth(double width)
{
    m_viewWidth = width;
    resize(int(width), int(viewHeight()));
}

int AssignedClaimBottomView::promptHeight(int width) const
{
    return m_prompt->heightForWidth(width);
}

double AssignedClaimBottomView::viewHeight() const
{
    // A view narrower than the two 18-pixel sides would give zero or less, so the width is clamped
    // to 1. At 320 wide the tip gets 284.
    const int width = qMax(1, int(m_viewWidth) - 2 * kSide);
    return promptHeight(width) + kFixedHeight;
}

void AssignedClaimBottomView::setTip(const QString &text)
{
    m_prompt->setText(text);
    // The parts are laid out explicitly as well: if the new tip leaves the height unchanged, Qt
    // sends no resize event, and the wrapped tip would keep its old geometry.
    resize(int(m_viewWidth), int(viewHeight()));
    layoutParts();
}

void AssignedClaimBottomView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void AssignedClaimBottomView::layoutParts()
{
    const int w = width();
    m_nameRow->setGeometry(0, 0, w, kNameRowHeight);
    m_nameCaption->setGeometry(15, 0, 90, kNameRowHeight);
    // The caption takes x 15 to 105. The field starts at 110 and ends 15 pixels before the right
    // edge.
    m_claimTitleTextField->setGeometry(110, 0, w - 125, kNameRowHeight);
    const int tipWidth = qMax(1, w - 2 * kSide);
    const int tipHeight = promptHeight(tipWidth);
    int y = kNameRowHeight + kGap;
    m_prompt->setGeometry(kSide, y, tipWidth, tipHeight);
    y += tipHeight + kGap;
    m_protocolLabel->setGeometry(kSide, y, tipWidth, kProtocolHeight);
    y += kProtocolHeight + kGap;
    // The button spans the same inset width as the tip and agreement line, except when tipWidth
    // has been clamped to 1.
    m_okButton->setGeometry(kSide, y, w - 2 * kSide, kButtonHeight);
}
