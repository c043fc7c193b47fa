#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Runs the built game in its scripted mode and collects what it printed.
struct ScriptRun {
    int exitCode = -1;
    std::vector<nlohmann::json> dumps;  // one per `dump`, in order
    std::string errors;                 // standard error

    // `arguments` follow `--headless`; the script goes to standard input.
    static ScriptRun Headless(const std::string& script, const std::vector<std::string>& arguments);
};

// A fresh, empty directory under the system's temporary directory, removed by its destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::string& Path() const { return path_; }

private:
    std::string path_;
};
