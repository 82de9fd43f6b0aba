// The replay file: what the writer writes the parser reads back exactly
// (floats to the bit, keys with blanks), and a damaged file is refused with
// the line that is wrong, never half-read.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/ReplayFile.h"
#include "platform/app/ReplayPlayer.h"

using namespace pf;

namespace {

// Checks the replay format from both sides: what ReplayWriter writes goes through a temporary file
// to ReplayReader, and hand-made texts go to parseReplay, ReplayPlayer and ReplayReader. Reading
// takes two steps, open and header for what precedes the frames, then readUpTo to add the frames
// to the same script. Refused input must give false and an error that holds the expected words,
// while a file that merely stops early must still load.
std::string TempFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brickfield-replayfile-XXXXXX").string();
    // mkstemp creates the file, which keeps the name taken; the descriptor is closed because the
    // tests open the path again themselves.
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) close(fd);
    return pattern;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

TEST(ReplayFile, WhatIsWrittenIsReadBackExactly) {
    ReplayScript start;
    start.args = {"--seed", "7", "--lang", "zh-Hans"};
    start.clockStart = 1798761600.25;
    start.assetRoots = {"/tmp/a folder/assets"};
    // Across these entries the keys hold a blank, a percent sign and a line break, which would
    // garble a line of text if written as they are.
    KeyValueStore::Entry b{"sound on", KeyValueStore::Entry::Type::BOOL, 1, 0.f};
    KeyValueStore::Entry i{"m_sKeyProp4", KeyValueStore::Entry::Type::INT, -3, 0.f};
    KeyValueStore::Entry f{"100%\nsure", KeyValueStore::Entry::Type::FLOAT, 0, 0.1f};
    start.store = {b, i, f};
    const std::string path = TempFile();
    {
        // The inner block destroys the writer before the reader opens the same file.
        ReplayWriter w;
        std::string error;
        ASSERT_TRUE(w.open(path, error)) << error;
        w.header(start);
        w.frameLength(0, 1.f / 60.f);
        w.event({0,
                 ReplayScript::Event::Kind::INPUT,
                 {InputEvent::Kind::TOUCH_BEGAN, 0, Vec2(0.1f, 1e-7f), KeyCode::KEY_NONE}});
        // The top bit of the 64 is set, so this sum would not fit a signed number of that size.
        w.digest(0, 0xfedcba9876543210ull);
        w.frameLength(1, 0.0213f);
        // A cancelled touch is recorded without a position; the damaged files below show that one
        // with a position is refused.
        w.event({1,
                 ReplayScript::Event::Kind::INPUT,
                 {InputEvent::Kind::TOUCH_CANCELLED, 2, Vec2(), KeyCode::KEY_NONE}});
        w.event({1,
                 ReplayScript::Event::Kind::INPUT,
                 {InputEvent::Kind::KEY_RELEASED, 0, Vec2(), KeyCode::KEY_BACK}});
        w.event({1, ReplayScript::Event::Kind::BACKGROUND, {}});
        w.event({1,
                 ReplayScript::Event::Kind::INPUT,
                 {InputEvent::Kind::SCROLL, 0, Vec2(360.5f, 1e-7f), KeyCode::KEY_NONE, Vec2(0.f, -23.75f)}});
        w.digest(1, 1);
        w.finish({"ball 2 0 1.5 -0.25", "time 99.5"}, 2);
    }
    ReplayReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(path, error)) << error << "\n" << ReadAll(path);
    ReplayScript s = reader.header();
    EXPECT_TRUE(s.lengths.empty() && s.events.empty() && s.digests.empty())
        << "the frames are read as they come";
    // Frame 1000 lies past the last one, 1, so a single call takes in the rest and returns false
    // because nothing is left.
    EXPECT_FALSE(reader.readUpTo(1000, s)) << "all of the file is read";
    EXPECT_EQ(s.args, start.args);
    EXPECT_EQ(s.clockStart, start.clockStart);
    EXPECT_EQ(s.assetRoots, start.assetRoots);
    ASSERT_EQ(s.store.size(), 3u);
    EXPECT_EQ(s.store[0].key, "sound on");
    EXPECT_EQ(s.store[0].type, KeyValueStore::Entry::Type::BOOL);
    EXPECT_EQ(s.store[1].i, -3);
    EXPECT_EQ(s.store[2].key, "100%\nsure");
    // 0.1 has no exact binary form, so a value written with too few digits would come back as
    // another float and fail this exact comparison.
    EXPECT_EQ(s.store[2].f, 0.1f);
    ASSERT_EQ(s.lengths.size(), 2u);
    EXPECT_EQ(s.lengths[0].dt, 1.f / 60.f);
    EXPECT_EQ(s.lengths[1].frame, 1);
    EXPECT_EQ(s.lengths[1].dt, 0.0213f);
    ASSERT_EQ(s.events.size(), 5u);
    EXPECT_EQ(s.events[0].input.location.x, 0.1f);
    EXPECT_EQ(s.events[0].input.location.y, 1e-7f);
    EXPECT_EQ(s.events[1].input.kind, InputEvent::Kind::TOUCH_CANCELLED);
    EXPECT_EQ(s.events[1].input.id, 2);
    EXPECT_EQ(s.events[2].input.key, KeyCode::KEY_BACK);
    EXPECT_EQ(s.events[3].kind, ReplayScript::Event::Kind::BACKGROUND);
    EXPECT_EQ(s.events[4].input.kind, InputEvent::Kind::SCROLL);
    EXPECT_EQ(s.events[4].input.location, Vec2(360.5f, 1e-7f));
    EXPECT_EQ(s.events[4].input.drag, Vec2(0.f, -23.75f)) << "a touchpad's fraction of a notch, to the bit";
    ASSERT_EQ(s.digests.size(), 2u);
    EXPECT_EQ(s.digests[0].value, 0xfedcba9876543210ull);
    EXPECT_EQ(s.finalState, (std::vector<std::string>{"ball 2 0 1.5 -0.25", "time 99.5"}));
    EXPECT_EQ(s.frames, 2);
    std::filesystem::remove(path);
}

// A file without an end (its run died) plays as far as its sums go: a frame with
// no sum after it would be played with nothing to check it against.
TEST(ReplayFile, ARunThatDiedIsPlayedAsFarAsItGot) {
    // Frames count from 0, so the number to play is the last summed frame plus 1: a last sum at 41
    // gives 42, even with no line break after it. In the second text the touch at 99999999 comes
    // after the last sum, at frame 1, and adds nothing, which leaves 2. With no sum at all the
    // number is 0.
    const struct {
        const char* text;
        int frames;
    } cases[] = {
        {"brickfield-replay 1\ndt 0 0.016\ntouch 40 began 0 1 2\nsum 41 ab", 42},
        {"brickfield-replay 1\nsum 0 1\nsum 1 2\ntouch 99999999 began 0 1 2\n", 2},
        {"brickfield-replay 1\ntouch 5 began 0 1 2\n", 0},
    };
    for (const auto& c : cases) {
        const std::string path = TempFile();
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before load reads it.
        std::ofstream(path) << c.text;
        ReplayPlayer player;
        std::string error;
        ASSERT_TRUE(player.load(path, error)) << error;
        // -1 stands for a file with no end entry; the number to play comes from the player
        // instead.
        EXPECT_EQ(player.script().frames, -1);
        EXPECT_EQ(player.frames(), c.frames) << c.text;
        std::filesystem::remove(path);
    }
}

TEST(ReplayFile, DamagedFilesAreRefusedWithTheLineAtFault) {
    const std::string head = "brickfield-replay 1\n";
    // A reason is only part of the expected message. Some texts go just past what a type holds:
    // 12345678901234567 has 17 hex digits where 64 bits take 16, and 99999999999 is beyond a
    // 32-bit integer. The text with a zero byte is built with an explicit length, since a plain C
    // string would end at that byte.
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"", "not a brickfield replay"},
        {"# only a comment\n", "not a brickfield replay"},
        {"brickfield-replay\n", "line 1: this is not a brickfield replay"},
        {"brickfield-replay 2\n", "version 2"},
        {head + "dt 3 0.016\ndt 2 0.016\n", "line 3: frame 2 comes after frame 3"},
        {head + "dt 0 -1\n", "line 2: a frame lasts"},
        {head + "dt 0 inf\n", "line 2: a frame lasts"},
        {head + "touch 0 began 0 nan 1\n", "line 2: a touch wants a position"},
        {head + "touch 0 began 0 1\n", "line 2: a touch wants a position"},
        {head + "touch 0 pinched 0 1 1\n", "unknown touch phase"},
        {head + "touch 0 began -1 1 1\n", "touch id"},
        {head + "touch 0 cancelled 0 1 1\n", "no position"},
        {head + "touch 99999999999 began 0 1 1\n", "frame number"},
        {head + "key 0 pressed escape\n", "unknown key"},
        {head + "scroll 0 1 2 0\n", "line 2: a scroll wants a position x y and a drag dx dy"},
        {head + "scroll 0 1 2 0 nan\n", "a scroll wants"},
        {head + "app 0 asleep\n", "background or the foreground"},
        {head + "sum 0 xyz\n", "hex digits"},
        {head + "sum 0 12345678901234567\n", "hex digits"},
        {head + "sum 1 1\nsum 1 2\n", "two sums"},
        {head + "store i 1.5 key\n", "does not fit"},
        {head + "store b 2 key\n", "does not fit"},
        {head + "store i 99999999999 key\n", "does not fit"},
        {head + "store f 1 bad%zzkey\n", "a store entry wants"},
        {head + "clock -5\n", "epoch seconds"},
        {head + "end 3\ndt 4 0.016\n", "nothing may follow"},
        {head + "sum 5 1\nend 3\n", "the end comes before"},
        {head + "teleport 3\n", "unknown entry 'teleport'"},
        {head + std::string("dt 0 0.0\0\n", 11), "binary data"},
    };
    for (const auto& c : cases) {
        ReplayScript s;
        std::string error;
        EXPECT_FALSE(parseReplay(c.text, s, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "for\n"
                                                           << c.text << "\nthe error was: " << error;
    }
    ReplayReader reader;
    std::string error;
    // A path that cannot be opened fails in the same way, with the path in the message.
    EXPECT_FALSE(reader.open("/nonexistent/folder/x.replay", error));
    EXPECT_NE(error.find("cannot read the replay /nonexistent/folder/x.replay"), std::string::npos) << error;
}

// Files whose size is their fault: each is refused while it is read, at the line
// that goes too far, before any of it is played or held whole in memory.
TEST(ReplayFile, FilesThatGoPastAnyRunAreRefusedAtTheLine) {
    const std::string head = "brickfield-replay 1\n";
    std::string crowd = head, longLine = head + "arg ", finals = head;
    for (int i = 0; i <= 10000; ++i) crowd += "touch 7 moved 0 1 1\n";
    longLine += std::string(70000, 'x') + "\n";
    for (int i = 0; i <= 65536; ++i) finals += "final ball 1\n";
    const struct {
        const char* name;
        std::string text;
        std::string reason;
    } cases[] = {
        {"CrowdedFrame", crowd, "line 10002: frame 7 has more than 10000 events"},
        {"LongLine", longLine, "line 2: the line is longer than any entry"},
        {"EndlessEndState", finals, "line 65538: the end state runs past 65536 lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TempFile();
        std::ofstream(path) << c.text;
        ReplayReader reader;
        std::string error;
        // open must refuse these by itself: no frame has been asked for with readUpTo.
        EXPECT_FALSE(reader.open(path, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        std::filesystem::remove(path);
    }
}
