/*
 * Gives a scene that has no real screen yet a screen of its own. The object name is set to the
 * scene name at construction, and viewDidLoad fills the view with a centred grey label showing
 * that name.
 */
#include "PlaceholderSceneVC.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderSceneVC::PlaceholderSceneVC(const QString &sceneName, QObject *parent)
    : NVRootViewController(parent), m_sceneName(sceneName)
{
    setObjectName(sceneName);
}

void PlaceholderSceneVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    auto *label = new QLabel(m_sceneName, view());
    label->setObjectName(QStringLiteral("sceneNameLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #9b9b9b; font-size: 16px;"));
    layout->addWidget(label);
}
