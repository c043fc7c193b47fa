#include "support/ScriptRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ScriptRun ScriptRun::Headless(const std::string& script,
                              const std::vector<std::string>& arguments) {
    TempDir work;
    const std::string scriptPath = work.Path() + "/script.txt";
    std::ofstream(scriptPath) << script;
    std::string command = quote(BERRYKEEP_BINARY) + " --headless";
    for (const auto& argument : arguments) {
        command += ' ';
        command += quote(argument);
    }
    command += " < " + quote(scriptPath) + " > " + quote(work.Path() + "/out.txt") + " 2> " +
               quote(work.Path() + "/err.txt");
    const int status = std::system(command.c_str());

    ScriptRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = readAll(work.Path() + "/err.txt");
    std::istringstream out(readAll(work.Path() + "/out.txt"));
    std::string line;
    while (std::getline(out, line)) {
        if (!line.empty()) {
            run.dumps.push_back(nlohmann::json::parse(line, nullptr, false));
        }
    }
    return run;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "berrykeep-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

TempDir::~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}
