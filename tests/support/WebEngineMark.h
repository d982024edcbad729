#pragma once

// Test programs that load the web engine (libQt6WebEngineCore, by linking it
// or through the web view's plug-in) are marked in tests/CMakeLists.txt: the
// sanitizer build switches off a report of the engine's own for them. CTest
// tells each program whether it is marked (QUORVEL_TEST_WEB_ENGINE, 1 or 0);
// a program that loaded the engine unmarked fails, in every build, so that
// a new one is marked before the sanitizer build meets it. Run by hand (the
// variable unset), nothing is checked.
namespace WebEngineMark {

// Whether the engine's library is in this process.
bool engineLoaded();

// The test run's exit code, or a failure when the engine was loaded unmarked.
int checked(int exitCode);

} // namespace WebEngineMark
