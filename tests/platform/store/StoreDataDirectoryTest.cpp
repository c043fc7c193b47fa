#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "platform/store/DataDirectory.h"
#include "platform/store/StoreFixture.h"

namespace platform::testing {
namespace {

// Puts the environment back as it was.
class StoreDataDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(
                name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            Put(name, value);
        }
    }
    static void Put(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(StoreDataDirectory, FollowsXdgDataHomeThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/xdg/data", "/xdg/data/berrykeep"},
        {std::nullopt, "/home/player/.local/share/berrykeep"},
        // Empty and relative values are not to be used.
        {"", "/home/player/.local/share/berrykeep"},
        {"relative/data", "/home/player/.local/share/berrykeep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        Put("XDG_DATA_HOME", c.xdg);
        Put("HOME", "/home/player");
        EXPECT_EQ(DefaultDataDirectory(), c.expected);
    }
}

TEST_F(StoreDataDirectory, MakesMissingLevelsOwnerOnly) {
    TempDirectory root;
    const std::string path = root.Path() + "/one/two//three/";
    ASSERT_TRUE(MakeDataDirectory(path));
    ASSERT_TRUE(MakeDataDirectory(path));
    for (const char* level : {"/one", "/one/two", "/one/two/three"}) {
        struct stat info {};
        ASSERT_EQ(stat((root.Path() + level).c_str(), &info), 0) << level;
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u) << level;
    }
}

}  // namespace
}  // namespace platform::testing
