#pragma once

#include "ui/NVRootViewController.h"

// Stands in for a scene whose screen is not built yet: an empty screen that
// shows the scene's name. Router properties land on it as dynamic properties.
class PlaceholderSceneVC : public NVRootViewController
{
    Q_OBJECT
public:
    explicit PlaceholderSceneVC(const QString &sceneName, QObject *parent = nullptr);
    QString sceneName() const { return m_sceneName; }

protected:
    void viewDidLoad() override;

private:
    QString m_sceneName;
};
