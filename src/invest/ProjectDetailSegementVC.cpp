/*
 * Builds a detail screen with a white 44-pixel bar holding a two-segment control, and a container
 * below it that fills the rest of the view. On load, makePages reads the loan's ids from the
 * "borrowLogID" scene context and builds one web page for the information path and one for the
 * uploads path, with URLs from NvAppService carrying pageParameters. A PagedContainer then
 * switches between the two pages as the segment changes. If there is no context or no id, the
 * container shows a centred "暂无项目信息" label and the control is disabled.
 */
#include "ProjectDetailSegementVC.h"

#include "core/NvAppService.h"
#include "core/NvAppSkinColor.h"
#include "core/NvSceneContext.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "routing/NVWebViewVC.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kSegmentBarHeight = 44;
const QString kSegmentBorrowLogKey = QStringLiteral("borrowLogID");

// The colour shows behind the page until it has painted.
NVWebViewVC *webPage(const QString &url, const QColor &background)
{
    auto *page = new NVWebViewVC;
    page->setUrl(url);
    page->setForbiddenGoBack(false);
    QWidget *view = page->view();
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, background);
    view->setPalette(palette);
    return page;
}

} // namespace

const char ProjectDetailSegementVC::kInfoPath[] = "/app/h5/borrow_info.html";
const char ProjectDetailSegementVC::kUploadsPath[] = "/app/h5/borrow_uploads.html";

ProjectDetailSegementVC::ProjectDetailSegementVC(QObject *parent) : NVRootViewController(parent) {}

QVariantMap ProjectDetailSegementVC::pageParameters(qint64 moduleType, const QString &uuid, const QString &id)
{
    // Only moduleType 0 sends the uuid; any other value sends just the id. For example, type 0
    // gives {uuid, id}, and type 1 with id "42" gives {id: "42"}.
    if (moduleType == 0)
        return {{QStringLiteral("uuid"), uuid}, {QStringLiteral("id"), id}};
    return {{QStringLiteral("id"), id}};
}

void ProjectDetailSegementVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    m_segmentBar = new QWidget(view());
    m_segmentBar->setObjectName(QStringLiteral("segmentBar"));
    m_segmentBar->setAutoFillBackground(true);
    QPalette palette = m_segmentBar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_segmentBar->setPalette(palette);
    m_segementControl = new SegmentedControl({QStringLiteral("项目信息"), QStringLiteral("相关文件")}, m_segmentBar);
    m_segementControl->setObjectName(QStringLiteral("segementControl"));
    m_segementControl->setTintColor(NvAppSkinColor::sharedInstance().mainColor());
    m_container = new QWidget(view());
    m_container->setObjectName(QStringLiteral("container"));
    // Called directly to give the bar, control and container their first geometry before pages are
    // attached. It returns early while m_segmentBar is null, so it must come after the widgets are
    // created.
    viewDidLayoutSubviews();

    const QList<ViewController *> pages = makePages();
    // An empty list means no context or an empty id. Nothing is paged in that case, and m_paged
    // stays null.
    if (pages.isEmpty()) {
        auto *missing = new QLabel(QStringLiteral("暂无项目信息"), m_container);
        missing->setObjectName(QStringLiteral("missingProjectLabel"));
        missing->setAlignment(Qt::AlignCenter);
        auto *layout = new QVBoxLayout(m_container);
        layout->addWidget(missing);
        m_segementControl->setEnabled(false);
        return;
    }
    // Segment 0 the information page, segment 1 the uploads page.
    m_paged = new PagedContainer(this, m_container, m_segementControl, pages);
    // Logs the class name and the new segment index on every page change.
    connect(m_paged, &PagedContainer::pageChanged, this, [this](int index) {
        qDebug().noquote() << QStringLiteral("%1 %2").arg(QLatin1String(metaObject()->className())).arg(index);
    });
}

QList<ViewController *> ProjectDetailSegementVC::makePages()
{
    const auto context = NvSceneContext::findContextWithId(kSegmentBorrowLogKey);
    if (!context)
        return {};
    const QVariantMap ids = context->objectForKey(kSegmentBorrowLogKey).toMap();
    // Closed right after its map is read and before the id is checked, so the context is closed
    // even when the id turns out empty.
    context->close();
    const QString uuid = ids.value(QStringLiteral("uuid")).toString();
    const QString id = ids.value(QStringLiteral("id")).toString();
    // The opener always writes both; without the loan's id there is nothing to ask for.
    if (id.isEmpty())
        return {};
    const QVariantMap parameters = pageParameters(m_moduleType, uuid, id);
    const NvAppService &service = NvAppService::sharedInstance();
    return {webPage(service.urlForWebView(QLatin1String(kInfoPath), parameters), Qt::red),
            webPage(service.urlForWebView(QLatin1String(kUploadsPath), parameters), Qt::blue)};
}

void ProjectDetailSegementVC::viewDidLayoutSubviews()
{
    if (!m_segmentBar)
        return;
    const QRect bounds = view()->rect();
    m_segmentBar->setGeometry(0, 0, bounds.width(), kSegmentBarHeight);
    // Insets the control 15 pixels on each side and 8 pixels top and bottom. With a 375-pixel
    // width, that gives a 345 by 28 control at (15, 8).
    m_segementControl->setGeometry(15, 8, bounds.width() - 30, kSegmentBarHeight - 16);
    // The container starts under the bar and takes the remaining height. A 667-pixel view leaves
    // 623 pixels.
    m_container->setGeometry(0, kSegmentBarHeight, bounds.width(), bounds.height() - kSegmentBarHeight);
}
