// layoutcheck: which child paths a layout lacks, and what the tool says about it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/files/FileUtils.h"
#include "tests/support/Emulator.h"
#include "tools/layoutcheck/LayoutCheck.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder holding one good and one broken layout. The tests reach
// it in two ways: checkLayout finds the files in this process through the FileUtils singleton,
// while run starts the tool and names the same folder with --assets.
class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/bf_layoutcheck_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        pf::FileUtils::getInstance().reset();
        pf::FileUtils::getInstance().addAssetRoot(dir_.string());
        // The misspelled key "postion" is deliberate: it is the one warning the tests expect.
        std::ofstream(dir_ / "game.csb") << R"({ "name": "root", "children": [
            { "name": "Top", "children": [ { "type": "Button", "name": "BtnPause" },
                                           { "name": "Progress", "children": [ { "name": "LoadingBar" } ] } ] },
            { "type": "ScrollView", "name": "sv", "children": [ { "name": "item" } ] },
            { "name": "Odd", "postion": [1, 2] } ] })";
        std::ofstream(dir_ / "broken.csb") << "{ \"name\": ";
    }
    void TearDown() override {
        pf::FileUtils::getInstance().reset();
        // With an error code, a failed cleanup does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    /// Runs the tool; returns its exit status and fills out with what it printed.
    int run(const std::string& args, std::string& out) {
        const fs::path log = dir_ / "out.txt";
        const std::string cmd = test::EmulatorPrefix() + std::string(LAYOUTCHECK_EXE) + " --assets " +
                                dir_.string() + " " + args + " > " + log.string() + " 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(log);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // -1 lies outside the 0 to 255 of a real exit status, so a run that ended abnormally
        // matches no expected value.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
};

TEST_F(LayoutCheckTest, ReportsOnlyThePathsThatAreMissing) {
    // "Progress" exists only below "Top", so asking for it at the root counts as missing. "Top/"
    // with its trailing slash counts as found.
    tools::LayoutCheck c = tools::checkLayout("game.csb", {"Top/BtnPause", "Top/Progress/LoadingBar",
                                                           "sv/item", "Top/BtnShop", "Progress", "Top/"});
    EXPECT_TRUE(c.error.empty()) << c.error;
    EXPECT_EQ(c.missing, (std::vector<std::string>{"Top/BtnShop", "Progress"}));
    EXPECT_FALSE(c.ok());
    ASSERT_EQ(c.warnings.size(), 1u);
    EXPECT_NE(c.warnings[0].find("postion"), std::string::npos);
    // The layout still has its misspelled key, so this also shows that a warning alone does not
    // fail the check.
    EXPECT_TRUE(tools::checkLayout("game.csb", {"Top/BtnPause"}).ok());
}

TEST_F(LayoutCheckTest, BrokenOrMissingLayoutIsAnError) {
    EXPECT_EQ(tools::checkLayout("missing.csb", {}).error, "file not found");
    tools::LayoutCheck broken = tools::checkLayout("broken.csb", {"Top"});
    EXPECT_FALSE(broken.error.empty());
    EXPECT_FALSE(broken.ok());
}

TEST_F(LayoutCheckTest, ToolPrintsEachMissingPathAndFailsOnIt) {
    std::string out;
    EXPECT_EQ(run("game.csb Top/BtnPause Top/BtnShop", out), 1);
    EXPECT_NE(out.find("game.csb: no child \"Top/BtnShop\""), std::string::npos) << out;
    EXPECT_EQ(out.find("\"Top/BtnPause\""), std::string::npos) << out;
    EXPECT_NE(out.find("warning"), std::string::npos) << out;

    EXPECT_EQ(run("--quiet game.csb Top/BtnPause sv/item", out), 0) << out;
    EXPECT_EQ(out.find("warning"), std::string::npos) << out;

    EXPECT_EQ(run("broken.csb Top", out), 1);
    EXPECT_NE(out.find("broken.csb: line 1"), std::string::npos) << out;
    // Without a layout to check the status is 2, distinct from the 1 of a failed check.
    EXPECT_EQ(run("", out), 2);
}

}  // namespace
