#pragma once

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
