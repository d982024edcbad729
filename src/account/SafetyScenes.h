#pragma once

#include <QString>

// Registers the account-and-safety page and the real-name form in the
// storyboard "userInfo" ("AccountSafeViewController",
// "AccountRealNameTableViewController"). Called from registerAccountScenes().
void registerSafetyScenes();
