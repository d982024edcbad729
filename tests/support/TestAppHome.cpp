/*
 * Points QUORVEL_HOME at the temporary folder while the fixture lives, then restores or unsets it.
 */
#include "TestAppHome.h"

#include <QtGlobal>

TestAppHome::TestAppHome()
{
    // Recorded apart from the value, so an unset variable is unset again, not left empty.
    m_hadPrevious = qEnvironmentVariableIsSet("QUORVEL_HOME");
    m_previous = qgetenv("QUORVEL_HOME");
    qputenv("QUORVEL_HOME", m_dir.path().toUtf8());
}

TestAppHome::~TestAppHome()
{
    if (m_hadPrevious)
        qputenv("QUORVEL_HOME", m_previous);
    else
        qunsetenv("QUORVEL_HOME");
}
