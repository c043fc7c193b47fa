#include "app/CommandLine.h"

#include <cstdio>
#include <string_view>

#include "platform/Backend.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"

int RunCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            std::printf("berrykeep %s\n", BERRYKEEP_VERSION);
            return 0;
        }
    }
    platform::Scene scene;
    platform::HeadlessBackend backend;
    platform::RunFrame(scene, backend);
    return 0;
}
