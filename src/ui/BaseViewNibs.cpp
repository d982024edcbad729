/*
 * Builds the widget trees for two named views and registers them with Nib, so that Nib::load can
 * produce either view by name. Each builder creates its widgets and stacks them vertically between
 * stretches of 2 above and 3 below, which places the content a little above the vertical centre.
 * Each builder then binds the widgets to the view's outlet fields. The network-problem builder
 * returns the finished NetworkProblemView itself and wires its button to refreshButton. The
 * empty-view builder returns only a content widget, and binds outlets only when its owner is a
 * CustomEmptyView.
 */
#include "BaseViewNibs.h"

#include "CustomEmptyView.h"
#include "NetworkProblemView.h"
#include "UiImage.h"
#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Nib.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The owner argument is ignored. The view is created without a parent, so whoever loads the nib
// must parent it or delete it.
QList<QObject *> networkProblemNib(QObject *)
{
    auto *view = new NetworkProblemView;
    view->setObjectName(QStringLiteral("NetworkProblemView"));
    view->setAutoFillBackground(true);
    QPalette pal = view->palette();
    pal.setColor(QPalette::Window, NvAppSkinColor::sharedInstance().backgroundColor());
    view->setPalette(pal);

    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(30, 0, 30, 0);
    layout->setSpacing(16);
    layout->addStretch(2);

    auto *image = new ImageView(view);
    image->setObjectName(QStringLiteral("networkProblemImgView"));
    image->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    image->setImage(UiImage::named(QStringLiteral("network_problem")));
    image->setFixedSize(120, 120);
    layout->addWidget(image, 0, Qt::AlignHCenter);

    auto *label = new QLabel(view);
    label->setObjectName(QStringLiteral("networkProblemLabel"));
    label->setAlignment(Qt::AlignCenter);
    // The theme's ordinary label grey: 5.1:1 on the view's #f2f2f2, where a
    // paler grey stayed below what a person must be able to read.
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;")
                             .arg(NvAppSkinColor::sharedInstance().labelNormalColor().name()));
    layout->addWidget(label);

    auto *button = new Button(QStringLiteral("重新加载"), view);
    button->setObjectName(QStringLiteral("refreshButton"));
    button->setFixedSize(140, 38);
    button->setCornerRadius(4);
    button->setBackgroundColor(NvAppSkinColor::sharedInstance().mainColor());
    button->setTitleColor(Qt::white);
    // While a retry is on its way the button is disabled and says so.
    button->setTitle(QStringLiteral("加载中…"), Button::Disabled);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addStretch(3);

    // The outlets are assigned only after every widget exists, so the view never sees a half-built
    // outlet. The button's touchUpInside then drives the view's refreshButton slot.
    view->networkProblemImgView = image;
    view->networkProblemLabel = label;
    view->refreshButtonView = button;
    QObject::connect(button, &Button::touchUpInside, view, &NetworkProblemView::refreshButton);
    return {view};
}

QList<QObject *> customEmptyNib(QObject *owner)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("customEmptyContent"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(12);
    layout->addStretch(2);
    auto *image = new ImageView(content);
    image->setObjectName(QStringLiteral("emptyImage"));
    image->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    image->setFixedSize(120, 120);
    layout->addWidget(image, 0, Qt::AlignHCenter);
    auto *label = new Label::WrappingLabel(content);
    label->setObjectName(QStringLiteral("emptyLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #9b9b9b; font-size: 14px;"));
    layout->addWidget(label);
    layout->addStretch(3);
    // qobject_cast yields null for a null owner or any other class. In that case the content is
    // still returned, but no outlets are bound.
    if (auto *empty = qobject_cast<CustomEmptyView *>(owner)) {
        empty->emptyImage = image;
        empty->emptyLabel = label;
    }
    return {content};
}

} // namespace

void registerBaseViewNibs()
{
    Nib::registerView(QStringLiteral("NetworkProblemView"), networkProblemNib);
    Nib::registerView(QStringLiteral("CustomEmptyView"), customEmptyNib);
}
