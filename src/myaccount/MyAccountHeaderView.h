#pragma once

#include "MyAccountHeaderViewModel.h"

#include <QPointer>
#include <QWidget>

class Button;
class ImageView;
class QLabel;

// Told about the header's four buttons; the account tab decides what opens.
class MyAccountHeaderViewDelegate
{
public:
    virtual ~MyAccountHeaderViewDelegate() = default;
    virtual void myAccountHeaderViewClickAvatarButton() = 0;
    virtual void myAccountHeaderViewClickMsgCenterButton() = 0;
    virtual void myAccountHeaderViewClickRechargeButton() = 0;
    virtual void myAccountHeaderViewClickCashButton() = 0;
};

// The title bar of the account header: the auxiliary colour at an alpha the
// table sets from its scroll position (see MyAccountInfoTableView).
class MyAccountTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit MyAccountTitleBar(QWidget *parent = nullptr);
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_alpha = 0;
};

// The account tab's header: background in the theme's auxiliary colour, the
// title bar, name and round avatar, the message button with its unread dot,
// the total assets, three further figures with their captions (from the
// property list "MyAccountHeaderView"), and the recharge and withdraw buttons.
// Taps go to the delegate by the buttons' tags: 100 avatar, 200 message
// centre, 300 recharge, 400 withdraw.
class MyAccountHeaderView : public QWidget
{
    Q_OBJECT
public:
    enum Tag { AvatarTag = 100, MsgCenterTag = 200, RechargeTag = 300, CashTag = 400 };

    // The account tab's form: round avatar, narrow-screen margins.
    MyAccountHeaderView();
    explicit MyAccountHeaderView(const QRect &frame);

    MyAccountHeaderViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(MyAccountHeaderViewDelegate *delegate) { m_delegate = delegate; }

    void UpdataView(const MyAccountHeaderViewModel &viewModel);
    void clickButton(Button *sender);
    // Takes a dictionary and does nothing (nothing in the app calls it).
    void dataWithDict(const QVariantMap &) {}
    static QImage imageWithBundle(const QString &bundle, const QString &imageName);

    // The header's height on a screen of the given width (330 points at 375).
    static int headerHeightForScreenWidth(int screenWidth);

    ImageView *backgroundImageView() const { return m_backgroundImageView; }
    QLabel *userNameLabel() const { return m_userNameLabel; }
    Button *msgCenterButton() const { return m_msgCenterButton; }
    Button *avatarButton() const { return m_avatarButton; }
    ImageView *avatarImage() const { return m_avatarImage; }
    QLabel *avatarLeftImageView() const { return m_avatarLeftImageView; }
    QLabel *myTotalLabel() const { return m_myTotalLabel; }
    QLabel *myTotalTextLabel() const { return m_myTotalTextLabel; }
    QLabel *yestodayProfitTextLabel() const { return m_yestodayProfitTextLabel; }
    QLabel *yestodayProfitLabel() const { return m_yestodayProfitLabel; }
    QLabel *allProfitTextLabel() const { return m_allProfitTextLabel; }
    QLabel *allProfitLabel() const { return m_allProfitLabel; }
    QLabel *useMoneyTextLabel() const { return m_useMoneyTextLabel; }
    QLabel *useMoneyLabel() const { return m_useMoneyLabel; }
    Button *rechargeButton() const { return m_rechargeButton; }
    Button *cashButton() const { return m_cashButton; }
    QWidget *bottomView() const { return m_bottomView; }
    QLabel *redFlagImgView() const { return m_redFlagImgView; }
    QLabel *msgImg() const { return m_msgImg; }
    MyAccountTitleBar *titleBackGroundView() const { return m_titleBackGroundView; }
    // The side margins of the figure row (the two layout constants).
    double totalBottomLeft() const { return m_totalBottomLeft; }
    double totalBottomRight() const { return m_totalBottomRight; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    void loadNib();
    void showFigures(const MyAccountHeaderViewModel &viewModel);
    void loadAvatar(const QString &url);

    MyAccountHeaderViewDelegate *m_delegate = nullptr;
    bool m_roundAvatar = false;
    double m_totalBottomLeft = 15;
    double m_totalBottomRight = 15;

    ImageView *m_backgroundImageView = nullptr;
    QLabel *m_userNameLabel = nullptr;
    Button *m_msgCenterButton = nullptr;
    Button *m_avatarButton = nullptr;
    ImageView *m_avatarImage = nullptr;
    QLabel *m_avatarLeftImageView = nullptr;
    QLabel *m_myTotalLabel = nullptr;
    QLabel *m_myTotalTextLabel = nullptr;
    QLabel *m_yestodayProfitTextLabel = nullptr;
    QLabel *m_yestodayProfitLabel = nullptr;
    QLabel *m_allProfitTextLabel = nullptr;
    QLabel *m_allProfitLabel = nullptr;
    QLabel *m_useMoneyTextLabel = nullptr;
    QLabel *m_useMoneyLabel = nullptr;
    Button *m_rechargeButton = nullptr;
    Button *m_cashButton = nullptr;
    QWidget *m_bottomView = nullptr;
    QLabel *m_redFlagImgView = nullptr;
    QLabel *m_msgImg = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPointer<MyAccountTitleBar> m_titleBackGroundView;
};
