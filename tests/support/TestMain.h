#pragma once

#include "platform/AppPalette.h"
#include "platform/Label.h"
#include "support/WebEngineMark.h"

#include <QSignalSpy>
#include <QTest>

// Like QTEST_MAIN, but makes sure tests run headless even when started by hand.
#define QUORVEL_TEST_MAIN(TestClass)                                              \
    int main(int argc, char *argv[])                                               \
    {                                                                              \
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))                         \
            qputenv("QT_QPA_PLATFORM", "offscreen");                               \
        QApplication app(argc, argv);                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                   \
        Label::install();                                                          \
        AppPalette::install();                                                     \
        TestClass tc;                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                 \
        return QUORVEL_WEB_ENGINE_CHECKED(QTest::qExec(&tc, argc, argv));          \
    }
