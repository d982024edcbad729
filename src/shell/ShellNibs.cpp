/*
 * Builds the shell's two nib views in code and registers their factories with Nib as "ShareView"
 * and "FeedBack". Each factory creates the widget tree, lays it out with Qt layouts and fills the
 * view's outlet members, then returns the view as a one-element list. The share panel's three
 * buttons are ShareTargetButtons. Each is wired so a tap calls ShareView::clickshare with that
 * button, and the button's tag picks the share target.
 */
#include "ShellNibs.h"

#include "FeedBackView.h"
#include "ShareView.h"
#include "ShellScenes.h"
#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Nib.h"
#include "platform/TextField.h"
#include "ui/UiImage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// A share target: the icon with its name centred below it, as share sheets
// show them (the platform button lays the two side by side).
class ShareTargetButton : public Button
{
public:
    using Button::Button;

    // These are the icon edge and the icon-to-title gap in pixels. Together with the font height
    // they make up the block that paintEvent centres vertically.
    static constexpr int kIconSize = 48;
    static constexpr int kSpacing = 6;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const int s = state();
        const QFontMetrics fm(font());
        // A 90-pixel-high button with a 17-pixel font height gives a total of 71, and top becomes
        // (90 − 71) / 2 = 9.
        const int total = kIconSize + kSpacing + fm.height();
        const int top = (height() - total) / 2;
        const QPixmap icon = currentImage();
        // Without an icon the space stays blank, but the title keeps the same offset.
        if (!icon.isNull()) {
            painter.save();
            // Disabled takes priority over highlighted. The title marks the state through the
            // per-state colour set in shareButton, not through opacity.
            if (s & Disabled)
                painter.setOpacity(0.4);
            else if (s & Highlighted)
                painter.setOpacity(0.6);
            painter.drawPixmap(QRect((width() - kIconSize) / 2, top, kIconSize, kIconSize), icon);
            painter.restore();
        }
        painter.setPen(currentTitleColor());
        painter.setFont(font());
        const QRect textRect(0, top + kIconSize + kSpacing, width(), fm.height());
        // A title wider than the button is cut off with an ellipsis.
        painter.drawText(textRect, Qt::AlignCenter, fm.elidedText(currentTitle(), Qt::ElideRight, width()));
    }
};

// clickshare only sends when the tag is one of ShareView's three constants. Any other tag just
// closes the panel.
Button *shareButton(ShareView *panel, const char *name, int tag, const QString &icon, const QString &title)
{
    auto *button = new ShareTargetButton(panel);
    button->setObjectName(QLatin1String(name));
    button->setTag(tag);
    button->setImage(UiImage::pixmap(icon));
    button->setTitle(title);
    button->setTitleColor(QColor(0x4a, 0x4a, 0x4a));
    // This grey title colour is used when scanAppIsInstall disables the button because the target
    // app is missing.
    button->setTitleColor(QColor(0xc8, 0xc8, 0xc8), Button::Disabled);
    button->setFixedSize(100, 90);
    // panel is the context object, so the connection is removed when the panel is destroyed.
    QObject::connect(button, &Button::touchUpInside, panel, [panel, button] { panel->clickshare(button); });
    return button;
}

// The owner argument is unused, and the panel is returned with no parent.
QList<QObject *> shareViewNib(QObject *)
{
    // Loads the icon resources before the buttons ask for their pixmaps.
    initShellResources();
    auto *panel = new ShareView;
    panel->setObjectName(QStringLiteral("ShareView"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    // shareViewController takes this fixed height as the panel height.
    panel->setFixedHeight(170);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(10, 14, 10, 14);
    auto *title = new QLabel(QStringLiteral("分享到"), panel);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #4a4a4a; font-size: 15px;"));
    layout->addWidget(title);
    auto *row = new QHBoxLayout;
    panel->wxShareButton = shareButton(panel, "wxShareButton", ShareView::kWeChatTag, QStringLiteral("share_wechat"),
                                       QStringLiteral("微信好友"));
    panel->wxShareFriendsButton = shareButton(panel, "wxShareFriendsButton", ShareView::kMomentsTag,
                                              QStringLiteral("share_moments"), QStringLiteral("朋友圈"));
    panel->sinaShareButton = shareButton(panel, "sinaShareButton", ShareView::kWeiboTag, QStringLiteral("share_weibo"),
                                         QStringLiteral("新浪微博"));
    row->addWidget(panel->wxShareButton);
    row->addWidget(panel->wxShareFriendsButton);
    row->addWidget(panel->sinaShareButton);
    layout->addLayout(row);
    return {panel};
}

// Builds a wrapping label whose colour comes from the style sheet passed in.
QLabel *label(QWidget *parent, const char *name, const QString &text, const QString &style)
{
    auto *l = new Label::WrappingLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(style);
    return l;
}

QList<QObject *> feedBackNib(QObject *)
{
    auto *view = new FeedBackView;
    view->setObjectName(QStringLiteral("FeedBack"));
    view->setAutoFillBackground(true);
    QPalette pal = view->palette();
    pal.setColor(QPalette::Window, NvAppSkinColor::sharedInstance().backgroundColor());
    view->setPalette(pal);

    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(15, 12, 15, 12);
    layout->setSpacing(10);

    auto *box = new QWidget(view);
    box->setStyleSheet(QStringLiteral("background: white;"));
    box->setFixedHeight(160);
    auto *input = new QPlainTextEdit(box);
    input->setObjectName(QStringLiteral("inputTextView"));
    input->setFrameStyle(QFrame::NoFrame);
    // Editing begins with a tap, as on the phone: the window's first focus on
    // showing would otherwise start it and hide the hint before anyone typed.
    input->setFocusPolicy(Qt::ClickFocus);
    auto *hint = label(box, "alertLabel", {}, {});
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hint->setContentsMargins(5, 5, 5, 0);
    // Mouse events pass through the hint, so a tap on it reaches the text view beneath and starts
    // editing.
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *counter = label(box, "ResidualInputLabel", QStringLiteral("0/200"), QStringLiteral("color: #9b9b9b;"));
    counter->setAlignment(Qt::AlignRight);
    counter->setFixedHeight(20);
    // The hint lies over the empty text view, both as wide as the box.
    auto *boxLayout = new QGridLayout(box);
    boxLayout->setContentsMargins(5, 5, 5, 5);
    boxLayout->setVerticalSpacing(5);
    boxLayout->addWidget(input, 0, 0);
    // The hint shares the input's grid cell and is aligned to the top. The raise below places it
    // above the text view in stacking order.
    boxLayout->addWidget(hint, 0, 0, Qt::AlignTop);
    boxLayout->addWidget(counter, 1, 0);
    hint->raise();
    layout->addWidget(box);

    auto *contact = new TextField(view);
    contact->setObjectName(QStringLiteral("contractPhoneTextField"));
    contact->setFixedHeight(44);
    contact->setStyleSheet(QStringLiteral("background: white; border: none; padding-left: 8px;"));
    layout->addWidget(contact);

    auto *caption = label(view, "contractAlertLabel", QStringLiteral("您也可以通过以下方式联系我们"),
                          QStringLiteral("color: #9b9b9b;"));
    layout->addWidget(caption);
    auto *phoneRow = new QHBoxLayout;
    phoneRow->addWidget(label(view, "telephoneTitle", QStringLiteral("客服热线："), QStringLiteral("color: #4a4a4a;")));
    auto *phone = label(view, "telephoneLabel", {}, {});
    phoneRow->addWidget(phone);
    phoneRow->addStretch();
    layout->addLayout(phoneRow);
    auto *weixinRow = new QHBoxLayout;
    weixinRow->addWidget(label(view, "weixinTitle", QStringLiteral("微信公众号："), QStringLiteral("color: #4a4a4a;")));
    auto *weixin = label(view, "weixinNumLabel", {}, QStringLiteral("color: #4a4a4a;"));
    weixinRow->addWidget(weixin);
    weixinRow->addStretch();
    layout->addLayout(weixinRow);

    auto *submit = new Button(QStringLiteral("提交"), view);
    submit->setObjectName(QStringLiteral("uploadButton"));
    submit->setFixedHeight(44);
    submit->setCornerRadius(4);
    submit->setBackgroundColor(NvAppSkinColor::sharedInstance().buttongroundColor());
    submit->setTitleColor(Qt::white);
    layout->addSpacing(10);
    layout->addWidget(submit);
    layout->addStretch();

    // Fills the view's outlet members so it can reach each widget directly.
    view->inputTextView = input;
    view->alertLabel = hint;
    view->contractAlertLabel = caption;
    view->telephoneLabel = phone;
    view->weixinNumLabel = weixin;
    view->contractPhoneTextField = contact;
    view->ResidualInputLabel = counter;
    view->uploadButton = submit;
    return {view};
}

} // namespace

// Called by registerShellScenes, and also by MoreViewController when the "ShareView" nib is not
// registered yet.
void registerShellNibs()
{
    Nib::registerView(QStringLiteral("ShareView"), shareViewNib);
    Nib::registerView(QStringLiteral("FeedBack"), feedBackNib);
}
