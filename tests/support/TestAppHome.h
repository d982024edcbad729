#pragma once

#include <QTemporaryDir>
#include <QString>

// A fresh, empty app home for one test: points QUORVEL_HOME at a temporary
// folder for the fixture's lifetime and restores the previous value after.
class TestAppHome
{
public:
    TestAppHome();
    ~TestAppHome();
    TestAppHome(const TestAppHome &) = delete;
    TestAppHome &operator=(const TestAppHome &) = delete;

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
