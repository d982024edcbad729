/*
 * Builds the account tab's header: a tinted background, a round avatar with the user name, a large
 * total with three figures under it, recharge and cash buttons at the bottom, and a title bar that
 * fades in by alpha. Construction first creates the widgets (buildViews()), then fills them with
 * images, captions from a property list and an empty MyAccountHeaderViewModel (loadNib());
 * UpdataView() later shows the real data. resizeEvent() places everything scaled from a 375-wide
 * design. Every button goes through clickButton(), which picks the delegate call by the button's
 * tag.
 */
#include "MyAccountHeaderView.h"

#include "MyAccountResources.h"
#include "core/NvAppSkinColor.h"
#include "core/UIImage_Tint.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/PropertyList.h"
#include "platform/Settings.h"
#include "ui/UiImage.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPainter>

namespace {

const QColor kWhite(Qt::white);

// Sets the label to white with the given alpha, written into the stylesheet as #AARRGGBB: alpha
// 0.8 gives cc.
QLabel *label(QWidget *parent, const char *name, int pixelSize, Qt::Alignment alignment, double alpha = 1.0,
              bool bold = false)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    QFont font = l->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    l->setFont(font);
    l->setAlignment(alignment);
    QColor color = kWhite;
    color.setAlphaF(alpha);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    return l;
}

// Keeps the image's device pixel ratio, so a 2× image, such as an SVG from imageWithBundle(),
// draws at its logical size.
QPixmap pixmapOf(const QImage &image)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(image.devicePixelRatio());
    return pixmap;
}

} // namespace

MyAccountTitleBar::MyAccountTitleBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("titleBackGroundView"));
    setAttribute(Qt::WA_TranslucentBackground);
}

void MyAccountTitleBar::setAlpha(double alpha)
{
    // Adding 1 to both sides lets qFuzzyCompare, which cannot compare against 0.0, handle alpha 0;
    // an unchanged alpha skips the repaint.
    if (qFuzzyCompare(alpha + 1, m_alpha + 1))
        return;
    m_alpha = alpha;
    update();
}

void MyAccountTitleBar::paintEvent(QPaintEvent *)
{
    // At alpha 0 the bar paints nothing and the background shows through the translucent widget.
    if (m_alpha <= 0)
        return;
    // Read at each paint, from the same skin colour the background image is tinted with.
    QColor color = NvAppSkinColor::sharedInstance().auxiliaryColor();
    color.setAlphaF(m_alpha);
    QPainter(this).fillRect(rect(), color);
}

MyAccountHeaderView::MyAccountHeaderView()
{
    m_roundAvatar = true;
    const int width = Settings::windowSize().width();
    // Below a 375-pixel window the side insets of the figures row shrink in proportion: at 320
    // each becomes 320/375 × 15 = 12.8.
    if (width < 375) {
        m_totalBottomLeft = width / 375.0 * 15;
        m_totalBottomRight = width / 375.0 * 15;
    }
    buildViews();
    loadNib();
}

// Unlike the default constructor, sets neither m_roundAvatar nor the bottom insets.
MyAccountHeaderView::MyAccountHeaderView(const QRect &frame)
{
    setGeometry(frame);
    buildViews();
    loadNib();
}

// 330 at a width of 375, scaled linearly: a width of 320 gives qRound(281.6) = 282.
int MyAccountHeaderView::headerHeightForScreenWidth(int screenWidth) { return qRound(screenWidth / 375.0 * 330); }

void MyAccountHeaderView::buildViews()
{
    // Resources must be registered before any bundle image or property list is read.
    MyAccountResources::init();
    setObjectName(QStringLiteral("MyAccountHeaderView"));

    m_backgroundImageView = new ImageView(this);
    m_backgroundImageView->setObjectName(QStringLiteral("backgroundImageView"));
    m_backgroundImageView->setContentMode(ImageView::ContentMode::ScaleAspectFill);

    m_avatarButton = new Button(this);
    m_avatarButton->setObjectName(QStringLiteral("avatarButton"));
    m_avatarButton->setTag(AvatarTag);
    m_avatarImage = new ImageView(m_avatarButton);
    m_avatarImage->setObjectName(QStringLiteral("avatarImage"));
    m_avatarImage->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // Placeholder shown until loadAvatar() sets an image.
    m_avatarImage->setImage(UiImage::named(QStringLiteral("morentouxiang.png")));
    m_avatarLeftImageView = new QLabel(this);
    m_avatarLeftImageView->setObjectName(QStringLiteral("avatarLeftImageView"));
    m_userNameLabel = label(this, "userNameLabel", 17, Qt::AlignLeft | Qt::AlignVCenter, 1.0, true);

    m_myTotalTextLabel = label(this, "myTotalTextLabel", 13, Qt::AlignCenter, 0.8);
    m_myTotalLabel = label(this, "myTotalLabel", 34, Qt::AlignCenter, 1.0, true);

    m_bottomView = new QWidget(this);
    m_bottomView->setObjectName(QStringLiteral("bottomView"));
    m_yestodayProfitLabel = label(m_bottomView, "yestodayProfitLabel", 16, Qt::AlignCenter);
    m_yestodayProfitTextLabel = label(m_bottomView, "yestodayProfitTextLabel", 12, Qt::AlignCenter, 0.75);
    m_allProfitLabel = label(m_bottomView, "allProfitLabel", 16, Qt::AlignCenter);
    m_allProfitTextLabel = label(m_bottomView, "allProfitTextLabel", 12, Qt::AlignCenter, 0.75);
    m_useMoneyLabel = label(m_bottomView, "useMoneyLabel", 16, Qt::AlignCenter);
    m_useMoneyTextLabel = label(m_bottomView, "useMoneyTextLabel", 12, Qt::AlignCenter, 0.75);

    m_rechargeButton = new Button(this);
    m_rechargeButton->setObjectName(QStringLiteral("rechargeButton"));
    m_rechargeButton->setTag(RechargeTag);
    m_cashButton = new Button(QStringLiteral("提现"), this);
    m_cashButton->setObjectName(QStringLiteral("cashButton"));
    m_cashButton->setTag(CashTag);
    for (Button *button : {m_rechargeButton, m_cashButton}) {
        QFont font = button->font();
        font.setPixelSize(16);
        button->setTitleFont(font);
        button->setTitleColor(kWhite);
        button->setTitleColor(QColor(255, 255, 255, 140), Button::Disabled);
    }

    // The title bar with the screen's title and the message button; the
    // account tab pins it to the top of the screen.
    m_titleBackGroundView = new MyAccountTitleBar(this);
    m_titleLabel = label(m_titleBackGroundView, "titleLabel", 17, Qt::AlignCenter, 1.0, true);
    m_titleLabel->setText(QStringLiteral("我的账户"));
    m_msgCenterButton = new Button(m_titleBackGroundView);
    m_msgCenterButton->setObjectName(QStringLiteral("msgCenterButton"));
    m_msgCenterButton->setTag(MsgCenterTag);
    m_msgImg = new QLabel(m_msgCenterButton);
    m_msgImg->setObjectName(QStringLiteral("msgImg"));
    m_msgImg->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_redFlagImgView = new QLabel(m_msgCenterButton);
    m_redFlagImgView->setObjectName(QStringLiteral("redFlagImgView"));
    m_redFlagImgView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_redFlagImgView->setStyleSheet(QStringLiteral("background: #fa5e5e; border-radius: 4px;"));

    // Each lambda captures its own button, so clickButton() can switch on that button's tag.
    for (Button *button : {m_avatarButton, m_msgCenterButton, m_rechargeButton, m_cashButton})
        connect(button, &Button::touchUpInside, this, [this, button] { clickButton(button); });
}

void MyAccountHeaderView::loadNib()
{
    // A default-constructed model supplies the first texts and figures shown before UpdataView()
    // is called.
    const MyAccountHeaderViewModel empty;
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();

    m_titleBackGroundView->setAlpha(0);
    m_avatarLeftImageView->setPixmap(pixmapOf(imageWithBundle(QStringLiteral("MyAccountHeaderView"), QStringLiteral("点"))));
    m_backgroundImageView->setImage(
        Tint::imageWithTintColor(UiImage::named(QStringLiteral("account_top_bg")), skin.auxiliaryColor()));
    // Only loads an avatar when the empty model carries an address.
    if (!empty.avatarUrl.isEmpty())
        loadAvatar(empty.avatarUrl);
    m_msgImg->setPixmap(pixmapOf(imageWithBundle(QStringLiteral("MyAccountHeaderView"), QStringLiteral("mail"))));
    m_rechargeButton->setTitle(QStringLiteral("充值"));
    m_rechargeButton->setBackgroundColor(skin.buttongroundColor());
    m_cashButton->setBackgroundColor(skin.buttongroundColor());

    // Captions come from a property list; a missing key leaves that label empty.
    const QVariantMap captions = PropertyList::readFile(MyAccountResources::path(QStringLiteral("MyAccountHeaderView.plist"))).toMap();
    m_myTotalTextLabel->setText(captions.value(QStringLiteral("myTotalTextLabel")).toString());
    m_useMoneyTextLabel->setText(captions.value(QStringLiteral("useMoneyTextLabel")).toString());
    m_yestodayProfitTextLabel->setText(captions.value(QStringLiteral("yestodayProfitTextLabel")).toString());
    m_allProfitTextLabel->setText(captions.value(QStringLiteral("allProfitTextLabel")).toString());

    showFigures(empty);
    m_userNameLabel->setText(empty.userName);
    m_redFlagImgView->setHidden(!empty.hasNewMsg);
}

// Shared by loadNib() and UpdataView(), so the empty and the real model fill the same four labels.
void MyAccountHeaderView::showFigures(const MyAccountHeaderViewModel &viewModel)
{
    m_myTotalLabel->setText(MyAccountHeaderViewModel::figure(viewModel.total));
    m_useMoneyLabel->setText(MyAccountHeaderViewModel::figure(viewModel.useMoney));
    m_yestodayProfitLabel->setText(MyAccountHeaderViewModel::figure(viewModel.yestodayProfit));
    m_allProfitLabel->setText(MyAccountHeaderViewModel::figure(viewModel.allProfit));
}

void MyAccountHeaderView::UpdataView(const MyAccountHeaderViewModel &viewModel)
{
    showFigures(viewModel);
    m_userNameLabel->setText(viewModel.userName);
    loadAvatar(viewModel.avatarUrl);
    m_redFlagImgView->setHidden(!viewModel.hasNewMsg);
}

void MyAccountHeaderView::loadAvatar(const QString &url)
{
    // An empty or unusable address leaves the placeholder.
    m_avatarImage->setImageUrl(QUrl(url), UiImage::named(QStringLiteral("morentouxiang.png")));
}

void MyAccountHeaderView::clickButton(Button *sender)
{
    // With no delegate, a tap only writes a log line.
    if (!m_delegate) {
        qInfo("MyAccountHeaderView代理未实现");
        return;
    }
    // A null sender is read as tag 0.
    switch (sender ? sender->tag() : 0) {
    case AvatarTag:
        m_delegate->myAccountHeaderViewClickAvatarButton();
        break;
    case MsgCenterTag:
        m_delegate->myAccountHeaderViewClickMsgCenterButton();
        break;
    case RechargeTag:
        m_delegate->myAccountHeaderViewClickRechargeButton();
        break;
    case CashTag:
        m_delegate->myAccountHeaderViewClickCashButton();
        break;
    default:
        break;
    }
}

// Tries .tiff, then .png, then .svg under the bundle path. It returns the first .tiff or .png that
// exists and decodes, or the first existing .svg rendered at twice its size and marked 2×, and
// otherwise a null image.
QImage MyAccountHeaderView::imageWithBundle(const QString &bundle, const QString &imageName)
{
    MyAccountResources::init();
    const QString base = QStringLiteral(":/bundles/%1.bundle/%2").arg(bundle, imageName);
    for (const char *type : {".tiff", ".png", ".svg"}) {
        const QString path = base + QLatin1String(type);
        if (!QFile::exists(path))
            continue;
        if (path.endsWith(QLatin1String(".svg"))) {
            QImageReader reader(path);
            reader.setScaledSize(reader.size() * 2);
            QImage image = reader.read();
            image.setDevicePixelRatio(2.0);
            return image;
        }
        QImage image(path);
        if (!image.isNull())
            return image;
    }
    return {};
}

void MyAccountHeaderView::resizeEvent(QResizeEvent *)
{
    // s is the width relative to the 375 design, so values like 74 * s scale with it: at 320 the
    // avatar is qRound(51.2) = 51 pixels.
    const double s = width() / 375.0;
    const int w = width();
    const int h = height();
    m_backgroundImageView->setGeometry(rect());

    // The bar is sized only while it is still this view's child; once it is moved elsewhere, its
    // children are still laid out against its current width.
    if (m_titleBackGroundView && m_titleBackGroundView->parentWidget() == this)
        m_titleBackGroundView->setGeometry(0, 0, w, 64);
    if (m_titleBackGroundView) {
        m_titleLabel->setGeometry(60, 20, m_titleBackGroundView->width() - 120, 44);
        m_msgCenterButton->setGeometry(m_titleBackGroundView->width() - 52, 20, 44, 44);
        m_msgImg->setGeometry(11, 11, 22, 22);
        m_redFlagImgView->setGeometry(29, 9, 8, 8);
    }

    const int avatar = qRound(60 * s);
    m_avatarButton->setGeometry(20, qRound(74 * s), avatar, avatar);
    m_avatarImage->setGeometry(m_avatarButton->rect());
    m_avatarImage->setCornerRadius(m_roundAvatar ? avatar / 2.0 : 0);
    const int nameX = 20 + avatar + 12;
    // The 8×8 image sits 4 above the avatar's vertical centre, just left of the name.
    m_avatarLeftImageView->setGeometry(nameX, m_avatarButton->y() + avatar / 2 - 4, 8, 8);
    m_userNameLabel->setGeometry(nameX + 14, m_avatarButton->y(), w - nameX - 34, avatar);

    m_myTotalTextLabel->setGeometry(0, qRound(146 * s), w, 20);
    m_myTotalLabel->setGeometry(0, qRound(166 * s), w, 44);

    // The bottom 44 pixels hold a 1-pixel line and then the 43-pixel buttons.
    const int buttonsTop = h - 44;
    const int bottomTop = qRound(214 * s);
    // The figures panel runs from 214 * s down to 6 above the buttons, but is never less than 40
    // high.
    m_bottomView->setGeometry(qRound(m_totalBottomLeft), bottomTop,
                              w - qRound(m_totalBottomLeft) - qRound(m_totalBottomRight), qMax(40, buttonsTop - bottomTop - 6));
    const int bottomWidth = m_bottomView->width();
    Label::shareRow({m_yestodayProfitLabel, m_allProfitLabel, m_useMoneyLabel}, QRect(0, 4, bottomWidth, 22));
    Label::shareRow({m_yestodayProfitTextLabel, m_allProfitTextLabel, m_useMoneyTextLabel}, QRect(0, 28, bottomWidth, 18));

    // Thin light lines above the two buttons and between them.
    for (QWidget *line : findChildren<QWidget *>(QStringLiteral("buttonLine"), Qt::FindDirectChildrenOnly))
        delete line;
    // The old lines were deleted just above, so each resize leaves exactly these two.
    for (const QRect &r : {QRect(0, buttonsTop, w, 1), QRect(w / 2, buttonsTop + 10, 1, 24)}) {
        auto *line = new QWidget(this);
        line->setObjectName(QStringLiteral("buttonLine"));
        line->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 80);"));
        line->setGeometry(r);
        line->show();
    }
    m_rechargeButton->setGeometry(0, buttonsTop + 1, w / 2, 43);
    // The cash button takes what is left after the 1-pixel divider: at w = 375, 187 + 1 + 187 =
    // 375.
    m_cashButton->setGeometry(w / 2 + 1, buttonsTop + 1, w - w / 2 - 1, 43);
    // Raised after the buttons are placed, so the lines draw over them.
    for (QWidget *line : findChildren<QWidget *>(QStringLiteral("buttonLine"), Qt::FindDirectChildrenOnly))
        line->raise();
}
