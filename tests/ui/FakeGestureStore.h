#pragma once

#include "platform/Animation.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"
#include "support/TestAppHome.h"
#include "ui/GesturePasswordStore.h"

// The gesture-password store as plain texts, so tests can see exactly what
// the pattern logic asked it to keep.
class FakeGestureStore : public GesturePasswordStore
{
public:
    QString saved;
    QString first;
    int forgotCalls = 0;

    bool isFirstInput(const QString &p) override
    {
        if (!first.isEmpty())
            return false;
        first = p;
        return true;
    }
    bool isSecondInputRight(const QString &p) override { return !first.isEmpty() && first == p; }
    bool valideInputStr(const QString &p) override { return !saved.isEmpty() && saved == p; }
    void saveInputPassword(const QString &p) override { saved = first = p; }
    void forgotPsw() override
    {
        ++forgotCalls;
        saved.clear();
        first.clear();
    }
    void clearFirstInput() override { first.clear(); }
};

// One test's world for the gesture views: a fresh home and defaults, the
// fake store installed, the manual clock and instant animations. Made in
// init(), gone in cleanup() (pending delays run out first).
struct GestureTestEnvironment {
    TestAppHome home;
    FakeGestureStore store;

    GestureTestEnvironment()
    {
        UserDefaults::resetStandard();
        Clock::setManual(true);
        Animation::setInstant(true);
        GesturePasswordStore::setShared(&store);
    }
    ~GestureTestEnvironment()
    {
        GesturePasswordStore::setShared(nullptr);
        Clock::advance(5);
        UserDefaults::resetStandard();
    }
};
