/*
 * Tells at exit whether the web engine's library is in the process, by walking the loaded objects,
 * and turns the exit code into a failure when it is but the program is not marked.
 */
#include "WebEngineMark.h"

#include <cstdio>
#include <cstring>

#include <link.h>

namespace WebEngineMark {

bool engineLoaded()
{
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "libQt6WebEngineCore.so")) {
                *static_cast<bool *>(data) = true;
                return 1;
            }
            return 0;
        },
        &found);
    return found;
}

int checked(int exitCode, bool marked)
{
    if (marked || !engineLoaded())
        return exitCode;
    std::fprintf(stderr, "FAIL!  : this program loaded the web engine but is not marked as loading it: "
                         "add it to QUORVEL_WEB_ENGINE_TESTS in tests/CMakeLists.txt\n");
    // A run that already failed keeps its own code.
    return exitCode != 0 ? exitCode : 1;
}

} // namespace WebEngineMark
