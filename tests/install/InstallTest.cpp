// The game as `cmake --install` lays it out (the layout of Debian's game
// packages), moved away from where it was installed and started with the
// source and build trees out of reach: it finds its assets from its own place.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/app/Options.h"

namespace fs = std::filesystem;

namespace {

int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Have(const char* tool) {
    return Shell(std::string("command -v ") + tool + " > /dev/null 2>&1") == 0;
}

class InstallTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bf-install-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_EQ(Shell("'" BF_CMAKE_COMMAND "' --install '" BF_BINARY_DIR "' --prefix '" +
                        (dir_ / "usr").string() + "' > '" + (dir_ / "install.txt").string() + "' 2>&1"),
                  0)
            << Read(dir_ / "install.txt");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(InstallTest, FilesGoWhereDebiansGamePackagesPutThem) {
    const fs::path usr = dir_ / "usr";
    const char* const files[] = {
        BF_INSTALL_GAMESDIR "/brickfield",
        BF_INSTALL_DATADIR "/data/Config.json",
        BF_INSTALL_DATADIR "/img/Icon.png",
        BF_INSTALL_DATADIR "/audio/Home.mp3",
        BF_INSTALL_DATADIR "/Font/DejaVuSans.ttf",
        BF_INSTALL_DATADIR "/Font/DroidSansFallback.ttf",
        BF_INSTALL_DATADIR "/Font/LICENSE.fonts-droid-fallback",
        "share/applications/com.vantrel.brickfield.desktop",
        "share/metainfo/com.vantrel.brickfield.metainfo.xml",
        "share/icons/hicolor/16x16/apps/com.vantrel.brickfield.png",
        "share/icons/hicolor/48x48/apps/com.vantrel.brickfield.png",
        "share/icons/hicolor/256x256/apps/com.vantrel.brickfield.png",
        "share/man/man6/brickfield.6.gz",
        "share/doc/brickfield/copyright",
        "share/doc/brickfield/LICENSE",
    };
    for (const char* f : files) EXPECT_TRUE(fs::is_regular_file(usr / f)) << f;
    // Every asset is a file of its own, not a link back into the trees.
    size_t links = 0;
    for (const auto& e : fs::recursive_directory_iterator(usr)) links += e.is_symlink();
    EXPECT_EQ(links, 0u);
    EXPECT_TRUE(fs::perms::none !=
                (fs::status(usr / BF_INSTALL_GAMESDIR "/brickfield").permissions() & fs::perms::others_exec));
}

TEST_F(InstallTest, TheInstalledGameRunsWithTheTreesOutOfReach) {
    // Moved after the install, so the install prefix compiled in is gone too.
    const fs::path moved = dir_ / "elsewhere";
    fs::rename(dir_ / "usr", moved);
    const std::string game = (moved / BF_INSTALL_GAMESDIR / "brickfield").string();
    const std::string args = " --headless --frames 60 --seed 5 --lang de --level 1 --save-dir ";
    ASSERT_EQ(Shell("cd / && '" + game + "' --version > '" + (dir_ / "version.txt").string() + "'"), 0);
    EXPECT_EQ(Read(dir_ / "version.txt"), "brickfield " + std::string(BF_VERSION) + "\n");

    // With user namespaces the build and source trees are covered by empty folders for
    // the run (the build first: it may lie inside the source). Either way the binary's
    // own bytes must not name them: a machine without namespaces relies on that, and a
    // package's binary should not carry the path it was built in.
    const std::string run = "'" + game + "'" + args + "'" + (dir_ / "save1").string() + "' --screenshot '" +
                            (dir_ / "installed.png").string() + "'";
    const bool hidden = Shell("unshare -rm true > /dev/null 2>&1") == 0;
    const std::string out = (dir_ / "out.txt").string();
    if (hidden) {
        ASSERT_EQ(Shell("SDL_AUDIODRIVER=dummy unshare -rm sh -c \"mount -t tmpfs none '" BF_BINARY_DIR
                        "' && mount -t tmpfs none '" BF_SOURCE_DIR "' && test ! -e '" BF_SOURCE_DIR
                        "/assets' && cd / && exec " +
                        run + "\" > '" + out + "' 2>&1"),
                  0)
            << Read(out);
    } else {
        ASSERT_EQ(Shell("cd / && SDL_AUDIODRIVER=dummy " + run + " > '" + out + "' 2>&1"), 0) << Read(out);
    }
    const std::string stripped = (dir_ / "stripped").string();
    ASSERT_EQ(Shell("strip -o '" + stripped + "' '" + game + "'"), 0);
    const std::string bytes = Read(stripped);
    EXPECT_EQ(bytes.find(BF_SOURCE_DIR "/"), std::string::npos) << "the source tree is named in the binary";
    const size_t named = bytes.find(BF_BINARY_DIR "/");
    EXPECT_EQ(named, std::string::npos)
        << "the build tree is named in the binary: "
        << (named == std::string::npos ? std::string() : bytes.substr(named, 120));
    // The same picture as the build tree's game draws.
    ASSERT_EQ(Shell("SDL_AUDIODRIVER=dummy '" BF_BRICKFIELD_EXE "'" + args + "'" + (dir_ / "save2").string() +
                    "' --screenshot '" + (dir_ / "built.png").string() + "' > /dev/null 2>&1"),
              0);
    const std::string installed = Read(dir_ / "installed.png");
    ASSERT_FALSE(installed.empty());
    EXPECT_TRUE(installed == Read(dir_ / "built.png")) << "the installed game draws another picture";
}

// The desktop entry and the metainfo as the desktop and the software centres read them.
TEST_F(InstallTest, TheDesktopEntryAndMetainfoValidate) {
    struct Case {
        const char* tool;
        std::string command;
    };
    const fs::path share = dir_ / "usr/share";
    const Case cases[] = {
        {"desktop-file-validate",
         "desktop-file-validate '" + (share / "applications/com.vantrel.brickfield.desktop").string() + "'"},
        {"appstreamcli", "appstreamcli validate --no-net --pedantic '" +
                             (share / "metainfo/com.vantrel.brickfield.metainfo.xml").string() + "'"},
    };
    int ran = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        if (!Have(c.tool)) continue;
        ++ran;
        const std::string out = (dir_ / "validate.txt").string();
        EXPECT_EQ(Shell(c.command + " > '" + out + "' 2>&1"), 0) << Read(out);
    }
    if (ran == 0) GTEST_SKIP() << "neither desktop-file-validate nor appstreamcli is installed";
    // The metainfo names the release --version prints.
    EXPECT_NE(Read(share / "metainfo/com.vantrel.brickfield.metainfo.xml").find("version=\"" BF_VERSION "\""),
              std::string::npos);
}

}  // namespace

// Every option --help lists has its entry in the man page, so the two never drift apart.
TEST(ManPage, NamesEveryOption) {
    const std::string page = Read(BF_MAN_PAGE);
    ASSERT_FALSE(page.empty());
    const std::string usage = pf::optionsUsage();
    size_t options = 0;
    for (size_t at = usage.find("  --"); at != std::string::npos; at = usage.find("  --", at + 1)) {
        const size_t end = usage.find_first_of(" \n", at + 2);
        std::string option = usage.substr(at + 2, end - at - 2);
        // roff writes every '-' as "\-".
        std::string roff;
        for (char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        // An entry's tag line: ".B --help", ".BI --frames N", ".BR --mode normal|hard".
        bool found = false;
        for (const char* macro : {"\n.B ", "\n.BI ", "\n.BR "}) {
            const size_t tag = page.find(macro + roff);
            const size_t after = tag == std::string::npos ? tag : tag + std::strlen(macro) + roff.size();
            found |= after != std::string::npos && (page[after] == ' ' || page[after] == '\n');
        }
        EXPECT_TRUE(found) << option << " is missing from the man page";
        ++options;
    }
    EXPECT_GT(options, 10u);
    EXPECT_NE(page.find("Brickfield " BF_VERSION), std::string::npos);
}
