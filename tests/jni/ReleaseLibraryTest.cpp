// The library the app ships (libbrickfield.so, not the open one the other
// JVM tests link): what it shows the host, and whole host processes that load
// it, play and end, where only the process's exit status and output tell.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/jni/Jvm.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;  // the exit code, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ReleaseLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "brickfield-release-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        fs::create_directories(dir / "save");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    /// Runs a command through the shell; its standard output and error apart.
    Outcome Shell(const std::string& command) const {
        const fs::path out = dir / "stdout", err = dir / "stderr";
        const int raw = std::system((command + " >" + Quote(out) + " 2>" + Quote(err)).c_str());
        Outcome run;
        if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
        run.out = ReadAll(out);
        run.err = ReadAll(err);
        return run;
    }

    /// The stand-in host app (java/host/com/vantrel/HostApp.java) with the shipped library.
    Outcome HostApp(const std::string& scenario, const std::string& args = "") const {
        const std::string classes = jvmtest::ClassesDir("host");
        std::string command = Quote(BF_JAVA) +
                              " -Xcheck:jni -XX:+UseSerialGC -Xmx128m -XX:TieredStopAtLevel=1" +
                              " -XX:ErrorFile=" + Quote((dir / "hs_err_%p.log").string()) + " -cp " +
                              Quote(classes) + " com.vantrel.HostApp " + Quote(BF_RELEASE_LIBRARY) + " " +
                              Quote((dir / "save").string()) + " 450 800 " + scenario + " " + args + " -- " +
                              Quote(BF_ASSET_DIR) + " " + Quote(BF_BUILD_ASSET_DIR);
        return Shell(command);
    }

    fs::path dir;
};

TEST_F(ReleaseLibraryTest, ShowsTheHostOnlyItsEntryPoints) {
    const Outcome nm = Shell(Quote(BF_NM) + " -D --defined-only " + Quote(BF_RELEASE_LIBRARY));
    ASSERT_EQ(nm.status, 0) << nm.err;
    std::vector<std::string> names;
    std::istringstream lines(nm.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    const std::vector<std::string> entryPoints = {
        "JNI_OnLoad", "Java_com_vantrel_KeshMainActivity_BuyCoinSuccessd",
        "Java_com_vantrel_KeshMainActivity_MySignInSuccessd", "Java_com_vantrel_KeshSDK_videoOK"};
    EXPECT_EQ(names, entryPoints);
}

TEST_F(ReleaseLibraryTest, TheProcessEndsCleanlyWhenTheHostExitsWhileTheGameRuns) {
    struct Case {
        const char* scenario;
        const char* what;
    };
    const Case cases[] = {
        {"exit-in-host",
         "Back on the home screen, and the host's on_Exit calls System.exit(0) inside the frame"},
        {"exit-from-ui", "the UI thread calls System.exit(0) while the render thread steps frames"},
    };
    for (const Case& c : cases) {
        const Outcome run = HostApp(c.scenario);
        EXPECT_EQ(run.status, 0) << c.what << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.what;
        bool crashReport = false;
        for (const auto& entry : fs::directory_iterator(dir))
            crashReport = crashReport || entry.path().filename().string().rfind("hs_err_", 0) == 0;
        EXPECT_FALSE(crashReport) << c.what << ": the Java VM wrote a crash report";
    }
}

}  // namespace
