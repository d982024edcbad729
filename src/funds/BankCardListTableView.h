#pragma once

#include "api/models/FundsModels.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <vector>

class ImageView;
class QLabel;

// One bound card as the list shows it: every card wears the same red gradient.
class BankCardCellViewModel
{
public:
    explicit BankCardCellViewModel(const MyBankCardListItemModel &card) : m_model(card) {}

    const MyBankCardListItemModel &model() const { return m_model; }
    QString bankName() const { return m_model.bankName; }
    QString logoPicUrl() const { return m_model.logoPicUrl; }
    // The number masked by the server, shown unchanged.
    QString bankHiddenCardNum() const { return m_model.hiddenCardNumber; }
    // The full number: sent to the unbinding page only.
    QString bankCardNum() const { return m_model.cardNumber; }
    QString bankCardType() const { return {}; }
    QString bankCardStatus() const { return {}; }
    QString startColor() const { return QStringLiteral("#E75C65"); }
    QString endColor() const { return QStringLiteral("#E14D79"); }

private:
    MyBankCardListItemModel m_model;
};

class BankCardListViewModel
{
public:
    BankCardListViewModel() = default;
    // One row per dictionary of "bankCardlist", in order.
    explicit BankCardListViewModel(const MyBankCardListModel &model);

    std::vector<BankCardCellViewModel> bankCardList;
};

// The card face: a horizontal gradient whose top corners curve with 15 points
// and whose bottom corners are square; the placeholder is a white card with a
// thin grey border.
class BankCardFace : public QWidget
{
    Q_OBJECT
public:
    explicit BankCardFace(QWidget *parent = nullptr);

    void setColors(const QColor &start, const QColor &end);
    QColor startColor() const { return m_start; }
    QColor endColor() const { return m_end; }
    void setPlaceholder(bool placeholder);
    bool isPlaceholder() const { return m_placeholder; }

    // The mask: curved top corners over the given size.
    static QPainterPath borderPath(const QSizeF &size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_start;
    QColor m_end;
    bool m_placeholder = false;
};

class BanKCardCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString reuseIdentifier() { return QStringLiteral("kBankCardCellIdentify"); }
    explicit BanKCardCell(QWidget *parent = nullptr);

    void updateWithViewModel(const BankCardCellViewModel &viewModel);
    // The placeholder row: a white card with "+".
    void noneData();

    BankCardFace *bankCardView() const { return m_bankCardView; }
    QLabel *bankCardName() const { return m_bankCardName; }
    QLabel *bankCardType() const { return m_bankCardType; }
    QLabel *bankCardNum() const { return m_bankCardNum; }
    QLabel *status() const { return m_status; }
    ImageView *bankIcon() const { return m_bankIcon; }
    QLabel *noneImage() const { return m_noneImage; }

protected:
    void layoutSubviews() override;

private:
    BankCardFace *m_bankCardView = nullptr;
    QLabel *m_bankCardName = nullptr;
    QLabel *m_bankCardType = nullptr;
    QLabel *m_bankCardNum = nullptr;
    QLabel *m_status = nullptr;
    ImageView *m_bankIcon = nullptr;
    QLabel *m_noneImage = nullptr;
};

class BankCardListTableView;

class BankCardListTableViewDelegate
{
public:
    virtual ~BankCardListTableViewDelegate() = default;
    virtual void bankCardListTableViewRequestNewViewModel(BankCardListTableView *table) = 0;
    virtual void bankCardListTableViewDidSelectViewModel(BankCardListTableView *table,
                                                         const BankCardCellViewModel &viewModel) = 0;
    virtual void addBankCardListTableView() = 0;
};

// The card list: one 130-point card per bound card, or one placeholder card
// that opens the binding form when an answer said there is none. Until an
// answer has come, and when the screen has forgotten the last one, the list
// has no rows: nobody knows yet whether a card is bound.
class BankCardListTableView : public TableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit BankCardListTableView(QWidget *parent = nullptr);

    void setBankCardListDelegate(BankCardListTableViewDelegate *delegate) { m_delegate = delegate; }
    const BankCardListViewModel &viewModel() const { return m_viewModel; }

    // Store, stop refreshing, reload.
    void loadViewModel(BankCardListViewModel viewModel);
    // Back to knowing nothing: no rows, no placeholder.
    void forgetViewModel();
    // Whether the rows follow an answer (false before the first one and after forgetViewModel()).
    bool hasViewModel() const { return m_hasViewModel; }
    void showIfTempViewModel();
    void refreshData();

    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    BankCardListTableViewDelegate *m_delegate = nullptr;
    BankCardListViewModel m_viewModel;
    bool m_hasViewModel = false;
};
