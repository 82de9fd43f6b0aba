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

#include "platform/core/Director.h"
#include "platform/jni/HostedApp.h"
#include "scenes/HelloWorld.h"
#include "tests/jni/Jvm.h"

namespace {

namespace fs = std::filesystem;

// Runs the shipped library in child processes and judges them from outside, by exit status,
// captured output and the files they leave. Shell does the running, and HostApp builds a Java
// command line on top of it; both need the scratch folder that SetUp makes and TearDown deletes.
// One test lists the library's dynamic symbols, one ends the process while the game runs, and the
// last finds the play button in this process, then hands its pixel position to a child.
struct Outcome {
    int status = -1;  // the exit code, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// Makes s one literal word for the shell. A quote inside closes the string, adds an escaped quote
// and opens it again: it's becomes 'it'\''s'.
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
        if (BF_SANITIZED && std::string(BF_SANITIZER_PRELOAD).empty())
            GTEST_SKIP() << "a host process cannot load this build's sanitizer runtime first";
        std::string tmpl = (fs::temp_directory_path() / "brickfield-release-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs the string's own buffer; dir is set only
        // once that has worked.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        fs::create_directories(dir / "save");
    }
    void TearDown() override {
        std::error_code ec;
        // Also runs after a skipped SetUp, with dir still empty; the error_code form does not
        // throw when removal fails.
        fs::remove_all(dir, ec);
    }

    /// Runs a command through the shell; its standard output and error apart.
    Outcome Shell(const std::string& command) const {
        const fs::path out = dir / "stdout", err = dir / "stderr";
        const int raw = std::system((command + " >" + Quote(out) + " 2>" + Quote(err)).c_str());
        Outcome run;
        // raw is the shell's wait status, and the shell turns a command's death by signal into an
        // exit code, such as 139 for signal 11. If the shell itself does not exit normally, status
        // stays -1.
        if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
        run.out = ReadAll(out);
        run.err = ReadAll(err);
        return run;
    }

    /// The stand-in host app (java/host/com/vantrel/HostApp.java) with the shipped library.
    Outcome HostApp(const std::string& scenario, const std::string& args = "") const {
        const std::string classes = jvmtest::ClassesDir("host");
        // The sanitizers' runtime first; the Java VM keeps what it allocates until it ends.
        const std::string preload =
            std::string(BF_SANITIZER_PRELOAD).empty()
                ? std::string()
                : "LD_PRELOAD=" + Quote(BF_SANITIZER_PRELOAD) + " ASAN_OPTIONS=detect_leaks=0 ";
        // The crash report goes to dir, with %p replaced by the process id, so that a test can
        // look for it there. Paths are quoted but scenario and args are not, so args of "225 400"
        // reach the host as two arguments.
        std::string command = preload + Quote(BF_JAVA) +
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
        // A line that lacks one of the three fields names no symbol and is passed over.
        if (fields >> address >> type >> name) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    const std::vector<std::string> entryPoints = {
        "JNI_OnLoad", "Java_com_vantrel_KeshMainActivity_BuyCoinSuccessd",
        "Java_com_vantrel_KeshMainActivity_MySignInSuccessd", "Java_com_vantrel_KeshSDK_videoOK"};
    // The whole lists are compared, so an extra export fails as a missing one does. Both are in
    // byte order, where JNI_ comes before Java_ because N sorts before a.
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

TEST_F(ReleaseLibraryTest, PlaysARoundAndPrintsNothingOnStandardOutput) {
    // Where the home screen's play button is, from the same game in this process.
    ASSERT_NE(jvmtest::Env(), nullptr);
    JNIEnv* env = jvmtest::Env();
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray roots = env->NewObjectArray(2, stringClass, nullptr);
    env->SetObjectArrayElement(roots, 0, jvmtest::JString(env, BF_ASSET_DIR).get());
    env->SetObjectArrayElement(roots, 1, jvmtest::JString(env, BF_BUILD_ASSET_DIR).get());
    // The size and asset roots are those HostApp passes, so the position found here holds in the
    // child.
    ASSERT_TRUE(jvmtest::CallBool("com/vantrel/pf/GameLib", "nativeStart",
                                  "([Ljava/lang/String;Ljava/lang/String;IILjava/lang/String;)Z", roots,
                                  jvmtest::JString(env, (dir / "save").string()).get(), 450, 800,
                                  jvmtest::JString(env, "en").get()));
    env->DeleteLocalRef(roots);
    env->DeleteLocalRef(stringClass);
    jvmtest::CallVoid("com/vantrel/pf/GameLib", "nativeFrame", "(F)V", 1.0 / 60.0);
    auto* home = dynamic_cast<HelloWorld*>(pf::Director::getInstance().getRunningScene());
    // A wrong scene, a missing root and a missing button all end as null, which the next assertion
    // catches.
    pf::Node* play = home && home->GetRootNode() ? home->GetRootNode()->getChildByName("BtnPlay") : nullptr;
    ASSERT_NE(play, nullptr);
    const pf::Size& s = play->getContentSize();
    // Half the content size is the centre in the button's own coordinates, (50, 20) for a button
    // of 100 × 40; it goes to world space first, then to pixels.
    const pf::Vec2 px = pf::Director::getInstance().convertToPixel(
        play->convertToWorldSpace(pf::Vec2(s.width / 2, s.height / 2)));
    jvmtest::CallVoid("com/vantrel/pf/GameLib", "nativeStop", "()V");
    // Emptied after the game has stopped, so that the child does not start from what this run
    // saved.
    fs::remove_all(dir / "save");
    fs::create_directories(dir / "save");

    const Outcome run = HostApp("play", std::to_string(px.x) + " " + std::to_string(px.y));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("RunGameStart(1)"), std::string::npos) << "the tap started level 1:\n" << run.err;
    EXPECT_EQ(run.out, "") << "a release run prints nothing on standard output";
}

}  // namespace
