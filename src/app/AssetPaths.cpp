#include "app/AssetPaths.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path executableDirectory(const char* argv0) {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error && argv0 != nullptr) {
        self = fs::absolute(argv0, error);
    }
    return self.parent_path();
}

}  // namespace

std::string FindAssetsDirectory(const char* argv0) {
    const fs::path dir = executableDirectory(argv0);
    for (const fs::path& candidate :
         {dir / "assets", dir / ".." / "assets", dir / ".." / "share" / "berrykeep" / "assets"}) {
        std::error_code error;
        if (fs::is_directory(candidate / "sprites", error)) {
            return fs::weakly_canonical(candidate, error).string();
        }
    }
    return BERRYKEEP_SOURCE_ASSETS;
}

std::string FindTuningFile(const std::string& assetsDirectory) {
    std::error_code error;
    const fs::path own = fs::path(assetsDirectory) / "tuning.json";
    if (fs::is_regular_file(own, error)) {
        return own.string();
    }
    return (fs::path(BERRYKEEP_SOURCE_ASSETS) / "tuning.json").string();
}
