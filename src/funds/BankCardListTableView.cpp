/*
 * Turns the server's card list into cell view models and shows each as a gradient card face with
 * logo, bank name and masked number, or as one white "+" card when the list is empty. The table is
 * its own data source and delegate. A pull to refresh asks the BankCardListTableViewDelegate for a
 * new view model, loadViewModel() stores it and stops the spinner, and the row count then follows
 * m_hasViewModel and the list size. A tap on a card hands that card's view model back to the
 * delegate, and a tap on the placeholder asks it to add a card. Cells are reused, so every update
 * sets each label, colour and icon afresh.
 */
#include "BankCardListTableView.h"

#include "FundsMoney.h"

#include "core/NSString_NvUtility.h"
#include "core/NvAppSkinColor.h"
#include "core/UIColor_Palette.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Painting.h"
#include "ui/NvTableView.h"

#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

BankCardListViewModel::BankCardListViewModel(const MyBankCardListModel &model)
{
    // QJsonValue::toObject() gives an empty object for a non-object entry, so such an entry still
    // reaches FundsMoney::cardFrom and still becomes a row.
    for (const QJsonValue card : model.bankCardlist)
        bankCardList.emplace_back(FundsMoney::cardFrom(card.toObject()));
}

// --- Card face ------------------------------------------------------------------

BankCardFace::BankCardFace(QWidget *parent)
    : QWidget(parent), m_start(Palette::colorFromHexString(QStringLiteral("#E75C65"))),
      m_end(Palette::colorFromHexString(QStringLiteral("#E14D79")))
{
}

// update() only schedules a repaint, so several setters in a row cost one paint.
void BankCardFace::setColors(const QColor &start, const QColor &end)
{
    m_start = start;
    m_end = end;
    update();
}

void BankCardFace::setPlaceholder(bool placeholder)
{
    m_placeholder = placeholder;
    update();
}

// The outline starts 15 down the left edge, runs down and across the square bottom, then up the
// right side. Each top corner bends on a quadratic curve whose control point is the corner itself.
// For a 300-wide face the straight top edge runs from x 15 to x 285.
QPainterPath BankCardFace::borderPath(const QSizeF &size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath path(QPointF(0, 15));
    path.lineTo(0, h);
    path.lineTo(w, h);
    path.lineTo(w, 15);
    path.quadTo(QPointF(w, 0), QPointF(w - 15, 0));
    path.lineTo(15, 0);
    path.quadTo(QPointF(0, 0), QPointF(0, 15));
    path.closeSubpath();
    return path;
}

void BankCardFace::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    if (m_placeholder) {
        painter.setPen(QPen(NvAppSkinColor::sharedInstance().buttonDisableGrayColor(), 1));
        painter.setBrush(Qt::white);
        // The rect is inset half a pixel so the 1-pixel border falls on whole pixels inside the
        // widget. All four corners are rounded with radius 10 here, unlike the gradient outline.
        painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Painting::linearGradient(bounds, {m_start, m_end}, {0, 0}, {1, 0}));
    painter.drawPath(borderPath(bounds.size()));
}

namespace {

// Shown until the bank's logo arrives (or when it cannot): a white disc with
// the bank's first character.
QImage logoPlaceholder(const QString &bankName)
{
    // It is filled transparent first so the area outside the white disc stays see-through over the
    // card's gradient.
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(image.rect());
    QFont font;
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Palette::colorFromHexString(QStringLiteral("#E14D79")));
    painter.drawText(image.rect(), Qt::AlignCenter, NvUtility::leftCharacters(bankName, 1));
    return image;
}

} // namespace

// --- Cell -------------------------------------------------------------------------

BanKCardCell::BanKCardCell(QWidget *parent) : TableViewCell(Style::Default, reuseIdentifier(), parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    m_bankCardView = new BankCardFace(contentView());
    m_bankCardView->setObjectName(QStringLiteral("bankCardView"));
    // Each label is a child of the card face, so it moves with the face. Its text is always white,
    // both on the gradient and on the blank placeholder.
    auto label = [this](const char *name, int pixelSize, bool bold = false) {
        auto *l = new QLabel(m_bankCardView);
        l->setObjectName(QLatin1String(name));
        QFont font = l->font();
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        l->setFont(font);
        l->setStyleSheet(QStringLiteral("color: white;"));
        return l;
    };
    m_bankCardName = label("bankCardName", 17, true);
    m_bankCardType = label("bankCardType", 12);
    m_bankCardNum = label("bankCardNum", 20);
    m_status = label("status", 12);
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label::fitWidth(m_bankCardNum, 14);
    Label::fitWidth(m_bankCardName, 13);
    m_bankIcon = new ImageView(m_bankCardView);
    m_bankIcon->setObjectName(QStringLiteral("bankIcon"));
    m_bankIcon->setCornerRadius(20);
    // This label covers the whole face and stays empty until noneData() puts the "+" in it.
    m_noneImage = new QLabel(m_bankCardView);
    m_noneImage->setObjectName(QStringLiteral("noneImage"));
    m_noneImage->setAlignment(Qt::AlignCenter);
    QFont plus = m_noneImage->font();
    plus.setPixelSize(44);
    m_noneImage->setFont(plus);
    QPalette palette = m_noneImage->palette();
    palette.setColor(QPalette::WindowText, NvAppSkinColor::sharedInstance().labelAssistColor());
    m_noneImage->setPalette(palette);
}

void BanKCardCell::updateWithViewModel(const BankCardCellViewModel &viewModel)
{
    // A reused cell may last have been the placeholder, so the "+" and the placeholder look are
    // undone before the card's data is shown.
    m_noneImage->clear();
    m_bankCardName->setText(viewModel.bankName());
    m_bankCardType->setText(viewModel.bankCardType());
    m_bankCardNum->setText(viewModel.bankHiddenCardNum());
    m_status->setText(viewModel.bankCardStatus());
    m_bankCardView->setPlaceholder(false);
    m_bankCardView->setColors(Palette::colorFromHexString(viewModel.startColor()),
                              Palette::colorFromHexString(viewModel.endColor()));
    // noneData() hides the icon, so it is shown again for a real card.
    m_bankIcon->setVisible(true);
    // The bank-initial disc stands in until the logo at this URL is shown.
    m_bankIcon->setImageUrl(QUrl(viewModel.logoPicUrl()), logoPlaceholder(viewModel.bankName()));
    // Layout runs here directly, so a reused cell whose size did not change still places this
    // card's labels.
    layoutSubviews();
    update();
}

void BanKCardCell::noneData()
{
    m_noneImage->setText(QStringLiteral("+"));
    for (QLabel *label : {m_bankCardName, m_bankCardType, m_bankCardNum, m_status})
        label->clear();
    m_bankCardView->setColors(Qt::white, Qt::white);
    m_bankCardView->setPlaceholder(true);
    // The previous card's logo URL is dropped before the icon is hidden.
    m_bankIcon->setImageUrl(QUrl());
    m_bankIcon->setVisible(false);
    update();
}

void BanKCardCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // The face is inset 15 on each side and 12 at the top, with none at the bottom. For a 130-high
    // content view that makes it 118 high, and the number line runs from y 74 to y 104.
    const QRect face = contentView()->rect().adjusted(15, 12, -15, 0);
    m_bankCardView->setGeometry(face);
    const int w = face.width();
    const int h = face.height();
    m_bankIcon->setGeometry(16, 16, 40, 40);
    // Name and type start at x 66 (16 margin + 40 icon + 10 gap), and w - 82 leaves the same 16
    // margin on the right.
    m_bankCardName->setGeometry(66, 14, w - 82, 24);
    m_bankCardType->setGeometry(66, 38, w - 82, 18);
    // The number takes the line up to the status, shrinking on narrow cards.
    Label::shareLine(m_bankCardNum, m_status, QRect(16, h - 44, w - 32, 30));
    m_noneImage->setGeometry(0, 0, w, h);
}

// --- Table --------------------------------------------------------------------------

BankCardListTableView::BankCardListTableView(QWidget *parent) : TableView(Style::Plain, parent)
{
    setObjectName(QStringLiteral("bankCardList"));
    // The factory lets dequeueReusableCell() make a BanKCardCell for this identifier, and
    // cellForRow() relies on that for its cast.
    registerCellFactory(BanKCardCell::reuseIdentifier(), [] { return new BanKCardCell; });
    setSeparatorStyle(SeparatorStyle::None);
    setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    NvTableView::setExtraCellLineHidden(this);
    setDataSource(this);
    setDelegate(this);
    setRefreshHandler([this] { refreshData(); });
    // The list starts out refreshing; loadViewModel() and showIfTempViewModel() end it.
    beginRefreshing();
}

void BankCardListTableView::loadViewModel(BankCardListViewModel viewModel)
{
    // The view model is taken by value and moved in, so the caller's copy is not shared.
    m_viewModel = std::move(viewModel);
    m_hasViewModel = true;
    endRefreshing();
    reloadData();
}

void BankCardListTableView::forgetViewModel()
{
    // The list is emptied, but with m_hasViewModel false the row count is 0, not the placeholder's
    // 1.
    m_viewModel = BankCardListViewModel();
    m_hasViewModel = false;
    reloadData();
}

void BankCardListTableView::showIfTempViewModel()
{
    // Only the spinner stops: the rows and m_hasViewModel stay as they were.
    endRefreshing();
}

void BankCardListTableView::refreshData()
{
    // With no delegate set, a pull to refresh asks no one.
    if (m_delegate)
        m_delegate->bankCardListTableViewRequestNewViewModel(this);
}

int BankCardListTableView::numberOfRowsInSection(TableView *, int)
{
    if (!m_hasViewModel)
        return 0;
    // No answer gives 0 rows. An answer with no cards gives 1 placeholder row, and one with 3
    // cards gives 3 rows.
    return m_viewModel.bankCardList.empty() ? 1 : int(m_viewModel.bankCardList.size());
}

TableViewCell *BankCardListTableView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = static_cast<BanKCardCell *>(table->dequeueReusableCell(BanKCardCell::reuseIdentifier()));
    // An empty list has only row 0, and that row is the placeholder.
    if (m_viewModel.bankCardList.empty())
        cell->noneData();
    else
        cell->updateWithViewModel(m_viewModel.bankCardList.at(size_t(indexPath.row)));
    return cell;
}

double BankCardListTableView::heightForRow(TableView *, const IndexPath &)
{
    return 130;
}

void BankCardListTableView::didSelectRow(TableView *, const IndexPath &indexPath)
{
    // The row is deselected first, so the highlight also clears when the tap leads nowhere.
    deselectRow(indexPath);
    if (!m_delegate || !m_hasViewModel)
        return;
    if (m_viewModel.bankCardList.empty())
        m_delegate->addBankCardListTableView();
    else if (size_t(indexPath.row) < m_viewModel.bankCardList.size())
        m_delegate->bankCardListTableViewDidSelectViewModel(this, m_viewModel.bankCardList.at(size_t(indexPath.row)));
}
