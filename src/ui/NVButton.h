#pragma once

#include "platform/Button.h"

// The app's action button: theme button colour, corner radius 5, white title,
// whatever the nib or storyboard set for these.
class NVButton : public Button
{
    Q_OBJECT
public:
    explicit NVButton(QWidget *parent = nullptr);
    explicit NVButton(const QString &title, QWidget *parent = nullptr);
    // Applies the style (the nib loaders call it once the button is set up).
    void awakeFromNib();
    static NVButton *buttonWithType(QWidget *parent = nullptr);
};
