/*
 * Builds the one shared alert card and rebuilds it on every show. The constructor creates hidden
 * labels, buttons and separators. Each show hides every part, then fits and measures the given
 * title and content and derives the card height from them. It then centres the card vertically,
 * lays the buttons along its bottom, stores the delegate and shows. Taps pass through takeAnswer()
 * to the delegate, whose default handlers close the alert unanimated.
 */
#include "ui/NormalAlertView.h"

#include "core/UIColor_Palette.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Settings.h"

#include <QLabel>
#include <QPointer>
#include <QtMath>

namespace {

constexpr int kCardWidth = 300;
// A longer text ends in "…", so the card and its buttons stay in the window
// whatever a server's message holds.
constexpr int kMaxTitleLines = 2;
constexpr int kMaxContentLines = 10;

// A QPointer turns null once the view is deleted, which is what makes sharedView() build a fresh
// instance.
QPointer<NormalAlertView> &sharedPointer()
{
    static QPointer<NormalAlertView> shared;
    return shared;
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QColor &color, const QFont &font)
{
    // Each label starts hidden; only a show with non-null text makes it visible.
    auto *label = new Label::WrappingLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->hide();
    return label;
}

Button *makeButton(QWidget *parent, const QString &name)
{
    auto *button = new Button(parent);
    button->setObjectName(name);
    // No fill of its own: the card's white shows through, so the card's rounded
    // bottom corners stay rounded under the buttons.
    button->setTitleColor(Palette::colorFromHexString(QStringLiteral("007aff")));
    QFont font = button->font();
    font.setPixelSize(17);
    button->setTitleFont(font);
    button->hide();
    return button;
}

} // namespace

// hasSharedView() is checked first because calling sharedView() alone would create an alert in the
// middle of a destruction.
NormalAlertViewDelegate::~NormalAlertViewDelegate()
{
    // A delegate that goes first must not be called afterwards.
    if (NormalAlertView::hasSharedView() && NormalAlertView::sharedView()->delegate() == this)
        NormalAlertView::sharedView()->setDelegate(nullptr);
}

void NormalAlertViewDelegate::normalAlertViewOkClicked(NormalAlertView *alert)
{
    // Qualified because NormalAlertView's static dismiss(bool) hides the base method; this closes
    // the alert passed in, not whatever the shared pointer holds.
    if (alert)
        alert->CustomAlertView::dismiss(false);
}

void NormalAlertViewDelegate::normalAlertViewCancelClicked(NormalAlertView *alert)
{
    if (alert)
        alert->CustomAlertView::dismiss(false);
}

NormalAlertView *NormalAlertView::sharedView()
{
    // Also runs after the previous instance was deleted, since the QPointer is then null.
    if (!sharedPointer())
        sharedPointer() = new NormalAlertView;
    return sharedPointer();
}

bool NormalAlertView::hasSharedView() { return !sharedPointer().isNull(); }

NormalAlertView::NormalAlertView()
{
    setObjectName(QStringLiteral("NormalAlertView"));
    const QSize screen = Settings::windowSize();

    m_alertView = new QWidget(this);
    m_alertView->setObjectName(QStringLiteral("alertView"));
    // The 120 height is only a placeholder that layoutAlertViewAndSubViews() replaces. The x stays
    // for good: a 375-wide window gives (375 - 300) / 2 = 37.
    m_alertView->setGeometry((screen.width() - kCardWidth) / 2, (screen.height() - 120) / 2, kCardWidth, 120);
    m_alertView->setStyleSheet(QStringLiteral("#alertView { background: white; border-radius: 8px; }"));
    // A plain QWidget paints its style-sheet background only with this attribute set.
    m_alertView->setAttribute(Qt::WA_StyledBackground);

    m_okButton = makeButton(m_alertView, QStringLiteral("okButton"));
    m_cancelButton = makeButton(m_alertView, QStringLiteral("cancelButton"));
    connect(m_okButton, &Button::touchUpInside, this, &NormalAlertView::okClicked);
    connect(m_cancelButton, &Button::touchUpInside, this, &NormalAlertView::cancelClicked);

    QFont titleFont = font();
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    m_titleLabel = makeLabel(m_alertView, QStringLiteral("titleLabel"), Qt::black, titleFont);
    QFont contentFont = font();
    contentFont.setPixelSize(14);
    m_contentLabel = makeLabel(m_alertView, QStringLiteral("contentLabel"),
                               Palette::colorFromHexString(QStringLiteral("0a0a0a")), contentFont);

    m_labelButtonSp = new QLabel(m_alertView);
    m_labelButtonSp->setObjectName(QStringLiteral("label_button_sp"));
    m_labelButtonSp->setStyleSheet(QStringLiteral("background: #dcdcdc;"));

    // Drawn in the rule's colour and shown only between two buttons.
    m_buttonButtonSp = new QLabel(m_alertView);
    m_buttonButtonSp->setObjectName(QStringLiteral("button_button_sp"));
    m_buttonButtonSp->setStyleSheet(QStringLiteral("background: #dcdcdc;"));
    // x 150 is half the 300-wide card, which is the seam between two 150-wide buttons.
    m_buttonButtonSp->setGeometry(150, 0, 1, 40);
    m_buttonButtonSp->hide();
}

void NormalAlertView::show(bool animated, const QString &tag, const QString &title, const QString &content,
                           const QString &cancelButton, const QString &okButton, NormalAlertViewDelegate *delegate,
                           const QVariantMap &userInfo)
{
    sharedView()->showAlert(animated, tag, title, content, cancelButton, okButton, delegate, userInfo);
}

void NormalAlertView::dismiss(bool animated)
{
    if (hasSharedView())
        sharedView()->CustomAlertView::dismiss(animated);
}

void NormalAlertView::showAlert(bool animated, const QString &tag, const QString &title, const QString &content,
                                const QString &cancelButton, const QString &okButton,
                                NormalAlertViewDelegate *delegate)
{
    showAlert(animated, tag, title, content, cancelButton, okButton, delegate, QVariantMap());
}

void NormalAlertView::showAlert(bool animated, const QString &tag, const QString &title, const QString &content,
                                const QString &cancelButton, const QString &okButton,
                                NormalAlertViewDelegate *delegate, const QVariantMap &userInfo)
{
    m_userInfo = userInfo;
    m_tag = tag;

    // Everything is hidden first, so no part from an earlier show remains unless this show gives
    // it again.
    for (QWidget *part : {static_cast<QWidget *>(m_titleLabel), static_cast<QWidget *>(m_contentLabel),
                          static_cast<QWidget *>(m_okButton), static_cast<QWidget *>(m_cancelButton)})
        part->hide();

    // Without a title (or content) its part takes no room in the card.
    qreal titleHeight = 0;
    // Tested with isNull, not isEmpty: an empty but non-null title still gets a label of the
    // measured height.
    if (!title.isNull()) {
        // 280 wide with x 10 leaves a 10-pixel margin on each side of the 300 card.
        const QString shown = Label::fittedText(title, m_titleLabel->font(), 280, kMaxTitleLines);
        titleHeight = getLabelFinalHeight(shown, m_titleLabel->font(), 280);
        m_titleLabel->setText(shown);
        m_titleLabel->setGeometry(10, 25, 280, qCeil(titleHeight));
        m_titleLabel->show();
    }
    qreal contentHeight = 0;
    if (!content.isNull()) {
        const QString shown = Label::fittedText(content, m_contentLabel->font(), 280, kMaxContentLines);
        contentHeight = getLabelFinalHeight(shown, m_contentLabel->font(), 280);
        m_contentLabel->setText(shown);
        // Content starts 6 below the title; with no title it sits at 25 + 0 + 6 = 31.
        m_contentLabel->setGeometry(10, qCeil(25 + titleHeight + 6), 280, qCeil(contentHeight));
        m_contentLabel->show();
    }
    // Each height is rounded up separately. For example, title 20.4 and content 33.6 give 21 + 34
    // + 81 = 136.
    m_height = qCeil(titleHeight) + qCeil(contentHeight) + 81;
    layoutAlertViewAndSubViews();

    int buttons = 0;
    if (!okButton.isNull()) {
        m_okButton->setTitle(okButton);
        m_okButton->show();
        ++buttons;
    }
    if (!cancelButton.isNull()) {
        m_cancelButton->setTitle(cancelButton);
        m_cancelButton->show();
        ++buttons;
    }
    if (buttons > 0) {
        const int w = kCardWidth / buttons;
        // Buttons fill the bottom 40 pixels. With one button, w = 300 and both get the same
        // full-width frame, but only the shown one appears. With two, cancel spans 0–150 and OK
        // spans 150–300.
        const int top = int(m_height) - 40;
        m_cancelButton->setGeometry(0, top, w, 40);
        m_okButton->setGeometry(kCardWidth - w, top, w, 40);
    }
    m_buttonButtonSp->setVisible(buttons == 2);
    // The separators are raised above the buttons that share the bottom row.
    m_buttonButtonSp->raise();
    m_labelButtonSp->raise();

    // Replaces the previous show's delegate only now, after the layout, just before the card
    // appears.
    m_delegate = delegate;
    CustomAlertView::show(animated);
}

void NormalAlertView::layoutAlertViewAndSubViews()
{
    const QSize screen = Settings::windowSize();
    const int h = int(m_height);
    // Only y changes. A window 667 high and a card 136 high give int((667 - 136) / 2) = 265.
    m_alertView->setGeometry(m_alertView->x(), int((screen.height() - m_height) / 2), kCardWidth, h);
    // Placed at h − 41, so the 1-pixel rule sits directly above the 40-pixel button row.
    m_labelButtonSp->setGeometry(0, h - 41, kCardWidth, 1);
    m_labelButtonSp->raise();
    m_buttonButtonSp->setGeometry(150, h - 41, 1, 40);
}

void NormalAlertView::okClicked()
{
    // A tap counts only when takeAnswer() returns true; otherwise it is ignored.
    if (!takeAnswer())
        return;
    // With no delegate, the alert closes itself unanimated.
    if (m_delegate)
        m_delegate->normalAlertViewOkClicked(this);
    else
        CustomAlertView::dismiss(false);
}

void NormalAlertView::cancelClicked()
{
    if (!takeAnswer())
        return;
    if (m_delegate)
        m_delegate->normalAlertViewCancelClicked(this);
    else
        CustomAlertView::dismiss(false);
}

qreal NormalAlertView::getLabelFinalHeight(const QString &text, const QFont &font, qreal width)
{
    return sizeWithContent(text, font, width).height();
}

QSizeF NormalAlertView::sizeWithContent(const QString &text, const QFont &font, qreal width)
{
    // The width is floored to whole pixels, so 280.7 measures as 280.
    return QSizeF(Label::wrappedSize(text, font, qFloor(width)));
}
