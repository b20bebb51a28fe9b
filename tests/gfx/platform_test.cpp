/*
 * Checks how the game reads the system language, decides which addresses may be opened and finds
 * its data folder. These answers depend on state shared by the whole process: SDL hints,
 * environment variables, the current folder and the log's problem counter. Each test that changes
 * a hint, a variable or the folder therefore puts it back or resets it, so that the order of tests
 * does not matter. Tables of cases cover the language and address rules, and a temporary folder
 * stands in for the user's home.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <unistd.h>

#include <SDL.h>

#include "engine/core/log.hpp"
#include "engine/gfx/platform_locale.hpp"
#include "engine/gfx/platform_paths.hpp"
#include "engine/gfx/platform_url.hpp"

namespace nv {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable (or unsets it for nullopt) for one test and puts it back after.
class ScopedEnv {
public:
    // The old value is copied into a string because the pointer from getenv may go stale once the
    // variable is changed. The name is kept as a bare pointer, so it must outlive this object;
    // string literals do.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // An empty old_ means the variable did not exist, which is different from existing with an
    // empty value, so it is removed again.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly after someone else had changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct LocaleCase {
    const char* preferred;  // the locale list SDL is told the system prefers
    const char* language;
    // GoogleTest uses this operator to print the parameter when it lists or reports a case.
    friend std::ostream& operator<<(std::ostream& os, const LocaleCase& c) {
        return os << '"' << c.preferred << "\" -> " << c.language;
    }
};

class SystemLanguage : public ::testing::TestWithParam<LocaleCase> {
protected:
    // The hint outlives the test that set it and would decide the language for later tests too.
    void TearDown() override { SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES); }
};

TEST_P(SystemLanguage, IsTheFirstUsableLanguageCode) {
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, GetParam().preferred);
    EXPECT_EQ(systemLanguage(), GetParam().language);
}

// The cases show that the region is dropped and the code is put in lower case ("PT_br" gives
// "pt"), that unusable entries are skipped ("C,fr_FR" gives "fr"), that three-letter codes count,
// and that English is the answer when no entry is usable ("x1,12").
INSTANTIATE_TEST_SUITE_P(Platform, SystemLanguage,
                         ::testing::Values(LocaleCase{"tr_TR", "tr"}, LocaleCase{"en_US,de_DE", "en"},
                                           LocaleCase{"PT_br", "pt"}, LocaleCase{"C,fr_FR", "fr"}, LocaleCase{"", "en"},
                                           LocaleCase{"C", "en"}, LocaleCase{"x1,12", "en"},
                                           LocaleCase{"fil_PH", "fil"}));

TEST(SystemLanguageTest, ReadsTheEnvironmentWhenNothingOverridesIt) {
    SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES);
    // SDL can also take locales from LANGUAGE, so it is cleared for the whole test to let LANG
    // alone decide.
    const ScopedEnv language("LANGUAGE", std::nullopt);
    {
        const ScopedEnv lang("LANG", "tr_TR.UTF-8");
        EXPECT_EQ(systemLanguage(), "tr");
    }
    {
        const ScopedEnv lang("LANG", std::nullopt);
        EXPECT_EQ(systemLanguage(), "en");
    }
}

struct UrlCase {
    const char* url;
    bool openable;
    // Control characters would break the test's name.
    friend std::ostream& operator<<(std::ostream& os, const UrlCase& c) {
        os << '"';
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // printed as '?' too.
        for (const char* p = c.url; *p; ++p) os << (static_cast<unsigned char>(*p) < 0x20 ? '?' : *p);
        return os << '"' << (c.openable ? " opens" : " refused");
    }
};

class OpenableUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenableUrl, OnlyWebAndMailAddressesWithoutSpaces) {
    EXPECT_EQ(isOpenableUrl(GetParam().url), GetParam().openable) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Platform, OpenableUrl,
    ::testing::Values(UrlCase{"https://example.com/app?id=1&x=%20", true}, UrlCase{"HTTP://example.com", true},
                      UrlCase{"mailto:help@example.com", true}, UrlCase{"", false}, UrlCase{"https://", false},
                      UrlCase{"file://server/share/report.html", false}, UrlCase{"--help", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"https://example.com/a b", false},
                      UrlCase{"https://example.com/\n--x", false}, UrlCase{" https://example.com", false},
                      UrlCase{"example.com", false}));

TEST(OpenUrlTest, ARefusedUrlIsLoggedAndNothingIsStarted) {
    if (!spdlog::get("neonvolley")) initLog("", true);  // a world would set it up; this test has none
    // spdlog's get returns null when no logger of that name is registered, so an existing one is
    // left alone.
    const int before = loggedProblems();
    EXPECT_FALSE(openUrl("file://server/share/report.html"));
    // The counter may already hold problems from earlier tests, so only the difference is checked.
    EXPECT_EQ(loggedProblems(), before + 1);
}

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folder.
        root = fs::temp_directory_path() / ("nv-data-" + std::to_string(::getpid()));
        fs::create_directories(root);
    }
    void TearDown() override {
        // With an error code remove_all reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

TEST_F(DataFolder, IsTheUsersPrefPathAndExists) {
    const ScopedEnv xdg("XDG_DATA_HOME", root.string());
    const std::string folder = dataFolder();
    // Stops here on an empty result, since back() needs at least one character.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(fs::is_directory(folder));
    // The trailing slash costs one parent_path(): "root/NeonVolley/x/" becomes
    // "root/NeonVolley/x", then "root/NeonVolley".
    EXPECT_EQ(fs::path(folder).parent_path().parent_path(), root / "NeonVolley");
}

TEST_F(DataFolder, FallsBackToTheCurrentFolderWhenTheUserHasNone) {
    const ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    const ScopedEnv home("HOME", std::nullopt);
    const fs::path before = fs::current_path();
    fs::current_path(root);
    const std::string folder = dataFolder();
    // Goes back before TearDown deletes root. The path is checked only after this, so it has to be
    // absolute to match.
    fs::current_path(before);
    EXPECT_EQ(fs::path(folder), root / "NeonVolley" / "");
    EXPECT_TRUE(fs::is_directory(root / "NeonVolley"));
}

}  // namespace
}  // namespace nv
