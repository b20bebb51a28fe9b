/*
 * Checks that a store page address is built from well-formed package ids and given to a
 * replaceable opener. The parameterised tests call the id check and the address builder directly;
 * the others put a lambda in the opener of the one shared LocalStoreLink and call openStorePage
 * through storeLink(). Because that link is shared, the fixture saves the opener before each test
 * and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "log_capture.hpp"
#include "sdk/local_store_link.hpp"

namespace nv {
namespace {

struct PackageCase {
    const char* id;
    bool valid;
};

class PackageIds : public ::testing::TestWithParam<PackageCase> {};

TEST_P(PackageIds, OnlyDottedNamesOfLettersDigitsAndUnderscores) {
    EXPECT_EQ(isPackageId(GetParam().id), GetParam().valid) << GetParam().id;
    // The address builder must agree with the check: an id that is refused gives an empty address.
    EXPECT_EQ(storePageUrl(GetParam().id).empty(), !GetParam().valid) << GetParam().id;
}

INSTANTIATE_TEST_SUITE_P(StoreLink, PackageIds,
                         ::testing::Values(PackageCase{"com.neonvolley.game", true}, PackageCase{"a.b", true},
                                           PackageCase{"com.example.game_2", true}, PackageCase{"game", false},
                                           PackageCase{"", false}, PackageCase{"com..game", false},
                                           PackageCase{".com.game", false}, PackageCase{"com.game.", false},
                                           PackageCase{"com.2game", false}, PackageCase{"com.game&x=1", false},
                                           PackageCase{"com.game;rm", false}, PackageCase{"com.ga me", false}));

class StoreLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // spdlog keeps its loggers for the whole process, so one set up by an earlier test is
        // reused.
        if (!spdlog::get("neonvolley")) initLog("", true);
        saved_ = link().opener;
    }
    // The tests' lambdas capture their locals by reference, so none may stay in the shared link
    // after its test.
    void TearDown() override { link().opener = saved_; }
    static LocalStoreLink& link() { return localStoreLink(); }

    std::function<bool(std::string_view)> saved_;
};

TEST_F(StoreLinkTest, HandsTheStorePageToTheOpenerAsOneFixedAddress) {
    std::vector<std::string> opened;
    link().opener = [&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    };
    EXPECT_TRUE(storeLink().openStorePage("com.neonvolley.game"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.neonvolley.game");
}

TEST_F(StoreLinkTest, ABadPackageIdReachesNoOpener) {
    int calls = 0;
    // Returns true when called, so the false below cannot come from the opener.
    link().opener = [&](std::string_view) { return ++calls > 0; };
    test::LogCapture log;
    EXPECT_FALSE(storeLink().openStorePage("com.game&redirect=https://elsewhere"));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.contains("not a package id")) << log.text();
}

TEST_F(StoreLinkTest, AMissingOrFailingOpenerIsALogLineNotACrash) {
    test::LogCapture log;
    link().opener = nullptr;
    EXPECT_FALSE(storeLink().openStorePage("com.neonvolley.game"));
    EXPECT_TRUE(log.contains("no way to open")) << log.text();
    // A present opener that fails must also make openStorePage return false.
    link().opener = [](std::string_view) { return false; };
    EXPECT_FALSE(storeLink().openStorePage("com.neonvolley.game"));
}

}  // namespace
}  // namespace nv
