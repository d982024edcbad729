#pragma once

// Test programs that load the web engine (libQt6WebEngineCore, by linking it
// or through the web view's plug-in) are marked in tests/CMakeLists.txt: the
// sanitizer build switches off a report of the engine's own for them. Each
// program is built knowing its own mark (QUORVEL_TEST_LOADS_WEB_ENGINE, 1 or
// 0), so a program that loaded the engine unmarked fails however it is run,
// by ctest or by hand, and a new one is marked before the sanitizer build
// meets it.
namespace WebEngineMark {

// Whether the engine's library is in this process.
bool engineLoaded();

// The test run's exit code, or a failure when the engine was loaded by a
// program not marked as loading it.
int checked(int exitCode, bool marked);

} // namespace WebEngineMark

// A test program's exit code: its run's, checked against the program's own
// mark. Only a program built by tests/CMakeLists.txt has one.
#define QUORVEL_WEB_ENGINE_CHECKED(exitCode) WebEngineMark::checked((exitCode), QUORVEL_TEST_LOADS_WEB_ENGINE != 0)
