/*
 * Shows the account a user pays into when recharging by ordinary bank transfer. viewDidLoad builds
 * a coloured card at the top with the account name, number and balance, then three rows repeating
 * name, number and bank, and a closing note. Each viewWillAppear shows the navigation bar and
 * calls requestData. requestData starts a content load and passes the service a callback wrapped
 * by that load's ifNewest. On errCode 1 the callback marks the load done and fill writes every
 * label from the answer's JSON. fill dereferences the label pointers, so it needs viewDidLoad to
 * have run first.
 */
#include "TransferRechargeTableViewController.h"
#include "core/NvMoney.h"

#include "FundsLook.h"

#include "api/P2PFundsService.h"
#include "core/NvAppSkinColor.h"
#include "platform/NavigationController.h"
#include "platform/Label.h"

#include <QLabel>
#include <QVBoxLayout>

TransferRechargeTableViewController::TransferRechargeTableViewController(QObject *parent) : NVRootViewController(parent)
{
}

void TransferRechargeTableViewController::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    // This object is its own root-controller delegate, and its requestNow only calls requestData.
    setNvRootViewControllerDelegate(this);
    QWidget *root = view();
    FundsLook::paintBackground(root);
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();

    // Makes a wrapping label owned by the given parent, with a pixel-sized font and its text
    // colour set through the WindowText palette role.
    auto label = [](QWidget *parent, const char *name, int pixelSize, const QColor &colour) {
        auto *l = new Label::WrappingLabel(parent);
        l->setObjectName(QLatin1String(name));
        QFont font = l->font();
        font.setPixelSize(pixelSize);
        l->setFont(font);
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, colour);
        l->setPalette(palette);
        return l;
    };

    m_topView = new QWidget(root);
    m_topView->setObjectName(QStringLiteral("topView"));
    m_topView->setAttribute(Qt::WA_StyledBackground);
    // The card at the top clips to its curved corners.
    m_topView->setStyleSheet(QStringLiteral("#topView { background: %1; border-radius: 8px; }").arg(skin.mainColor().name()));
    m_topView->setFixedHeight(150);
    m_nameLabel = label(m_topView, "nameLabel", 16, Qt::white);
    m_bankCode = label(m_topView, "bankCode", 24, Qt::white);
    // Narrow screens: the account's name and number shrink rather than lose their ends.
    Label::fitWidth(m_nameLabel, 12);
    Label::fitWidth(m_bankCode, 14);
    m_moneyLabel = label(m_topView, "moneyLabel", 14, Qt::white);
    auto *top = new QVBoxLayout(m_topView);
    top->setContentsMargins(20, 16, 20, 16);
    top->addWidget(label(m_topView, "topCaption", 12, QColor(255, 255, 255, 200)));
    // The caption is added without keeping a pointer and is taken back as item 0. That holds only
    // while it is the first widget added to top; adding anything before it would make this cast
    // hit a different item.
    static_cast<QLabel *>(top->itemAt(0)->widget())->setText(QStringLiteral("收款账户"));
    top->addWidget(m_nameLabel);
    top->addWidget(m_bankCode);
    top->addStretch();
    top->addWidget(m_moneyLabel);

    m_name = label(root, "name", 15, skin.labelImportantColor());
    m_code = label(root, "code", 15, skin.labelImportantColor());
    m_bankName = label(root, "bankName", 15, skin.labelImportantColor());
    // These labels wrap, so a long name, number or bank address breaks onto more lines instead of
    // being cut off.
    for (QLabel *l : {m_name, m_code, m_bankName})
        l->setWordWrap(true);

    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 15, 0, 0);
    layout->setSpacing(0);
    auto *card = new QVBoxLayout;
    card->setContentsMargins(15, 0, 15, 15);
    card->addWidget(m_topView);
    layout->addLayout(card);
    const QList<QLabel *> rows{m_name, m_code, m_bankName};
    // With zero layout spacing, the 1-pixel gaps act as separators between rows. They go only
    // between rows, so three rows get two gaps.
    for (int i = 0; i < rows.size(); ++i) {
        layout->addWidget(FundsLook::row(root, {}, rows.at(i), 50));
        if (i < rows.size() - 1)
            layout->addSpacing(1);
    }
    layout->addSpacing(12);
    auto *note = FundsLook::noteLabel(root, QStringLiteral("请使用本人银行卡向以上账户转账，到账后资金计入可用余额。"));
    auto *noteBox = new QVBoxLayout;
    noteBox->setContentsMargins(15, 0, 15, 0);
    noteBox->addWidget(note);
    layout->addLayout(noteBox);
    layout->addStretch();
}

void TransferRechargeTableViewController::viewWillAppear(bool animated)
{
    NVRootViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    requestData();
}

void TransferRechargeTableViewController::requestData()
{
    const ContentLoad load = beginContentLoad();
    P2PFundsService::transfermoneyWithresult(load.ifNewest([this](const std::optional<QJsonObject> &data, const NvAppError &error) {
        // Only errCode 1 counts as success. Any other code leaves the labels as they were.
        if (error.errCode() != 1) {
            // Empty labels would name no account to transfer to.
            contentLoadFailed();
            return;
        }
        contentLoaded();
        // A success with no data fills from an empty object, so every label gets empty text and
        // the balance becomes zero.
        fill(data.value_or(QJsonObject()));
    }));
}

void TransferRechargeTableViewController::fill(const QJsonObject &data)
{
    // JSON numbers are written as integers, so 1234567 reads "1234567" rather than "1.23457e+06".
    // Strings are used as they stand, and a missing key gives empty text.
    auto text = [&](const char *key) {
        const QJsonValue v = data.value(QLatin1String(key));
        return v.isDouble() ? QString::number(v.toInteger()) : v.toString();
    };
    const QJsonValue money = data.value(QStringLiteral("usemmoney"));
    // The balance may arrive as a number or as numeric text. Text that is not a number gives 0.
    const double yuan = money.isDouble() ? money.toDouble() : money.toString().toDouble();
    m_nameLabel->setText(text("realname"));
    m_bankCode->setText(text("banknum"));
    // The yuan figure is turned into cents before NvMoney formats it.
    m_moneyLabel->setText(QStringLiteral("￥%1").arg(NvMoney::plainText(NvMoney::cents(yuan))));
    m_name->setText(QStringLiteral("收款方户名: %1").arg(text("realname")));
    m_code->setText(QStringLiteral("收款方账号: %1").arg(text("banknum")));
    m_bankName->setText(QStringLiteral("收款开户行: %1").arg(text("address")));
}
