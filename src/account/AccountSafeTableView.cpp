/*
 * Feeds the account-and-safety list, acting as its own data source and delegate. Section titles
 * come once from AccountSafeViewModel at construction. Each row's detail text, disclosure and
 * height come from the view model and the last security state stored by UpdataModel. The logout
 * row uses a registered LogoutCell, the avatar row its own AvatarCell, and every other row a plain
 * value-1 cell. One ImageView is made when the avatar row is first drawn and later loads the
 * state's avatar URL. Row and avatar taps reach the account-safe delegate only while interaction
 * is enabled.
 */
#include "AccountSafeTableView.h"

#include "AccountSafeViewModel.h"
#include "LogoutCell.h"
#include "platform/ImageView.h"

#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QUrl>

namespace {

const QString kCellIdentifier = QStringLiteral("cell");
// The avatar row keeps a cell of its own, so the avatar view never travels
// with a reused cell into another row.
const QString kAvatarCellIdentifier = QStringLiteral("avatarCell");

// Renders the bundled SVG into a 100×100 transparent image held in a function-local static, so
// every call after the first returns the same cached image.
QImage defaultAvatar()
{
    static const QImage image = [] {
        QImage out(100, 100, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter painter(&out);
        QSvgRenderer(QStringLiteral(":/account/safety/morentouxiang.svg")).render(&painter);
        return out;
    }();
    return image;
}

// A value-1 cell that keeps the avatar 70 points left of its right edge.
class AvatarCell : public TableViewCell
{
public:
    AvatarCell() : TableViewCell(Style::Value1, kAvatarCellIdentifier) {}
    QPointer<ImageView> avatar;

protected:
    // Reapplies the avatar's frame after each layout, because the frame set in cellForRow uses the
    // cell's width at that moment and the cell may be resized later. The 15-point top centers the
    // 50-point image in the 80-point avatar row (15 + 50 + 15 = 80).
    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        if (avatar)
            avatar->setGeometry(width() - 70, 15, 50, 50);
    }
};

} // namespace

AccountSafeTableView::AccountSafeTableView(QWidget *parent) : TableView(Style::Grouped, parent)
{
    setObjectName(QStringLiteral("tableView"));
    creatData();
}

void AccountSafeTableView::creatData()
{
    setDataSource(this);
    setDelegate(this);
    m_plistDataArray = AccountSafeViewModel::loadSections();
    // Separators take the table's own background color, so they blend into it.
    setSeparatorColor(backgroundColor());
    // With this factory, dequeueReusableCell for the logout identifier yields a LogoutCell; the
    // other identifiers are built by hand in cellForRow when no cell is free.
    registerCellFactory(LogoutCell::kReuseIdentifier, [] { return new LogoutCell; });
    // The rows stand before the user's state arrives (and when it never does).
    reloadData();
}

void AccountSafeTableView::UpdataModel(const SecurityInfoModel &model)
{
    // Stores a copy and reloads, so every visible row recomputes its detail and disclosure and the
    // avatar row rechecks the URL.
    m_dataModel = model;
    reloadData();
}

void AccountSafeTableView::setUserInteractionEnabled(bool enabled)
{
    m_interactionEnabled = enabled;
    setAllowsSelection(enabled);
}

// An out-of-range section gives an empty title, and so does an out-of-range row through
// QStringList::value. Empty titles get the 44-point height and a plain cell.
QString AccountSafeTableView::titleAt(const IndexPath &indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= m_plistDataArray.size())
        return {};
    return m_plistDataArray.at(indexPath.section).value(indexPath.row);
}

int AccountSafeTableView::numberOfSections(TableView *) { return int(m_plistDataArray.size()); }

int AccountSafeTableView::numberOfRowsInSection(TableView *, int section)
{
    return section >= 0 && section < m_plistDataArray.size() ? int(m_plistDataArray.at(section).size()) : 0;
}

double AccountSafeTableView::heightForRow(TableView *, const IndexPath &indexPath)
{
    return AccountSafeViewModel::rowHeight(titleAt(indexPath));
}

double AccountSafeTableView::heightForHeaderInSection(TableView *, int) { return 10; }

double AccountSafeTableView::heightForFooterInSection(TableView *, int) { return 0.01; }

TableViewCell *AccountSafeTableView::cellForRow(TableView *, const IndexPath &indexPath)
{
    const QString title = titleAt(indexPath);
    // The logout row is found by its title, not its index, so it is recognised wherever the
    // resource places it.
    if (title == AccountSafeViewModel::kLogoutTitle) {
        TableViewCell *cell = dequeueReusableCell(LogoutCell::kReuseIdentifier);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    }
    const bool avatarRow = title == AccountSafeViewModel::kAvatarTitle;
    const QString identifier = avatarRow ? kAvatarCellIdentifier : kCellIdentifier;
    TableViewCell *cell = dequeueReusableCell(identifier);
    // A new cell is created only when none is free. The avatar identifier always yields an
    // AvatarCell, which is what lets the static_cast below hold.
    if (!cell)
        cell = avatarRow ? new AvatarCell : new TableViewCell(TableViewCell::Style::Value1, identifier);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->textLabel()->setAttribute(Qt::WA_TranslucentBackground);
    cell->setAccessoryType(AccountSafeViewModel::hasDisclosure(m_dataModel, indexPath)
                               ? TableViewCell::AccessoryType::DisclosureIndicator
                               : TableViewCell::AccessoryType::None);
    cell->detailTextLabel()->setText(AccountSafeViewModel::detailText(m_dataModel, indexPath));

    if (avatarRow) {
        auto *avatarCell = static_cast<AvatarCell *>(cell);
        // The image view is created once, inside the first avatar cell's content view, and kept
        // through a QPointer; later calls reuse it.
        if (!m_imageView) {
            m_imageView = new ImageView(cell->contentView());
            m_imageView->setObjectName(QStringLiteral("avatarImageView"));
            m_imageView->setImage(defaultAvatar());
            m_imageView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
            m_imageView->setCornerRadius(25);
            m_imageView->setUserInteractionEnabled(true);
            connect(m_imageView, &ImageView::tapped, this, &AccountSafeTableView::tapImageView);
            m_imageView->show();
        }
        // Giving the pointer to the cell lets its layoutSubviews keep the avatar placed. Example:
        // a 375-point cell puts the avatar at x 305, ending 20 points from the right edge.
        avatarCell->avatar = m_imageView;
        m_imageView->setGeometry(cell->width() - 70, 15, 50, 50);
    }
    // Runs for every row. It returns at once while no image view or model exists.
    showAvatar();
    cell->textLabel()->setText(title);
    return cell;
}

void AccountSafeTableView::showAvatar()
{
    if (!m_imageView || !m_dataModel)
        return;
    const QString url = m_dataModel->avatarUrl;
    // Comparing with the current URL stops the repeated calls from restarting the same download.
    // An empty or non-web URL leaves the default image.
    if (url.isEmpty() || !AccountSafeViewModel::isWebImageUrl(url) || m_imageView->imageUrl() == QUrl(url))
        return;
    m_imageView->setImageUrl(QUrl(url), defaultAvatar());
}

void AccountSafeTableView::didSelectRow(TableView *, const IndexPath &indexPath)
{
    // Taps are dropped while a fetch is running or when no delegate is set.
    if (!m_interactionEnabled || !m_accountSafeDelegate)
        return;
    // The payment-account row stays quiet once the depository account exists.
    if (indexPath.section == 2 && indexPath.row == 1 && m_dataModel && m_dataModel->tppStatus != 0)
        return;
    // Only sections 2 and 3 are forwarded; the avatar and name rows do nothing on tap.
    if (indexPath.section == 2 || indexPath.section == 3)
        m_accountSafeDelegate->accountSafeTableViewDidSelectRowAtIndexPath(indexPath);
}

void AccountSafeTableView::tapImageView()
{
    // Uses the same guard as row taps, so the avatar cannot be changed while the state is loading.
    if (m_interactionEnabled && m_accountSafeDelegate)
        m_accountSafeDelegate->uploadAvatarImg();
}
