/*
 * Checks how the data folder is chosen, created and joined to file names. The table test gives
 * each case a fresh temporary folder and points HOME and XDG_DATA_HOME at it through scoped
 * overrides, so the result does not depend on the caller's environment. The expected order is a
 * non-empty override, then an absolute XDG_DATA_HOME, then HOME. The failure test passes its path
 * as an override and leaves the environment alone.
 */
#include "platform/storage/data_folder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "storage_test_helpers.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace {

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class EnvOverride {
  public:
    EnvOverride(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string before Apply runs, because setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) saved_ = old;
        Apply(value);
    }
    // A variable that was absent at the start is unset again, not left set to empty.
    ~EnvOverride() { Apply(saved_); }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

  private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Not copied, so the name must outlive this object; the callers pass literals.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(ResolveDataFolder, PicksAndCreatesTheFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> overridePath;  // relative to the test folder
        std::optional<std::string> xdg;           // relative unless it starts with '/'
        const char* expected;                     // relative to the test folder
    };
    const Case cases[] = {
        {"override wins", "custom/data", "/xdg", "custom/data"},
        {"empty override is no override", "", std::nullopt, "home/.local/share/pellwick"},
        {"xdg data home", std::nullopt, "/xdg", "xdg/pellwick"},
        {"relative xdg is ignored", std::nullopt, "relative/xdg", "home/.local/share/pellwick"},
        {"empty xdg is ignored", std::nullopt, "", "home/.local/share/pellwick"},
        {"home only", std::nullopt, std::nullopt, "home/.local/share/pellwick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pwtest::TempDir dir;
        const std::string root = dir.path().string();
        std::optional<std::string> xdg = c.xdg;
        // "/xdg" becomes root + "/xdg", still absolute but inside the test folder; "relative/xdg"
        // and "" go through unchanged, as their cases need.
        if (xdg && xdg->starts_with('/')) xdg = root + *xdg;
        EnvOverride home("HOME", root + "/home");
        EnvOverride xdgHome("XDG_DATA_HOME", xdg);
        std::optional<std::string> overridePath = c.overridePath;
        // An empty override stays empty: prefixed, it would name the test folder itself.
        if (overridePath && !overridePath->empty()) overridePath = root + "/" + *overridePath;

        pwtest::LogCapture log;
        const std::string folder = pw::ResolveDataFolder(overridePath);
        EXPECT_EQ(folder, root + "/" + c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_EQ(log.errors(), 0);
    }
}

TEST(ResolveDataFolder, ReturnsThePathWhenItCannotBeCreated) {
    pwtest::TempDir dir;
    // A regular file stands where a parent folder is needed, so creation fails whatever the user's
    // permissions.
    pwtest::WriteRaw(dir.file("file"), "x");
    const std::string wanted = dir.file("file") + "/data";
    pwtest::LogCapture log;
    EXPECT_EQ(pw::ResolveDataFolder(wanted), wanted);
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(log.contains(wanted));
}

TEST(DataPath, JoinsWithOneSlash) {
    EXPECT_EQ(pw::DataPath("/data/pellwick", "preferences.db"), "/data/pellwick/preferences.db");
    EXPECT_EQ(pw::DataPath("/data/pellwick/", "gameData.dat"), "/data/pellwick/gameData.dat");
    EXPECT_EQ(pw::DataPath("", "pellwick.log"), "")
        << "no folder names no file, never one in the working directory";
}

}  // namespace
