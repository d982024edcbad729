#pragma once

// Ends the test function when a helper's check failed: a QVERIFY or QCOMPARE
// in a helper returns from the helper only, and the test would go on.
#include <QTest>

#define CHECKED(call)                                                                                                  \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (0)
