#pragma once

// What the record and borrower screen tests share on top of the screen-test
// fixture: the account tab's scenes registered, a stand-in for the product
// detail screen, the account tab's root to push on, and reading rows.

#include "myaccount/MyAccountScenes.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "support/ScreenTestApp.h"

#include <QLabel>

namespace RecordsTest {

using namespace ScreenTest;

class App : public TestApp
{
public:
    App()
    {
        registerMyAccountScenes();
        // The router's arguments land on the stand-in as dynamic properties.
        registerStubScenes(QStringLiteral("product"), {QStringLiteral("ProductDetailVC")});
    }

    // The account tab's root in a navigation stack on screen.
    ViewController *showRoot()
    {
        openNavigation(QStringLiteral("accountTab"));
        flushEvents();
        return root;
    }
};

inline QString labelText(QWidget *parent, const char *name)
{
    auto *label = parent ? parent->findChild<QLabel *>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Scrolls the table so that the row is on screen and answers its cell.
inline TableViewCell *cellAt(TableView *table, int section, int row)
{
    if (!table)
        return nullptr;
    table->scrollToRow(IndexPath(section, row), TableView::ScrollPosition::None);
    return table->cellForRowAt(IndexPath(section, row));
}

} // namespace RecordsTest
