#pragma once

// Every shared instance the app keeps, fresh, as on a cold start at `nowMs`:
// the clock manual and animations instant, a new window with the HUD shown
// in it, no notifications, nobody logged on, no saved defaults, the
// fingerprint prompt the platform's own, the network service configured from
// the settings. The caller keeps its own app home and sandbox.
//
// Header-only: it reaches into the core library, which the
// quorvel_testsupport library does not link.

#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "platform/Animation.h"
#include "platform/Biometrics.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"

inline void startFreshApp(qint64 nowMs)
{
    Animation::setInstant(true);
    Clock::setManual(true);
    Clock::setCurrentMSecsSinceEpoch(nowMs);
    Window::reset();
    Hud::reset();
    Window::instance()->installHudPresenter();
    NotificationCenter::defaultCenter().reset();
    NvAppUserProfile::resetSharedInstance();
    UserDefaults::resetStandard();
    Biometrics::resetForTests();
    NvAppService::sharedInstance().resetForTests();
    NvAppService::sharedInstance().configureFromSettings();
}
