// Asset roots inside zip archives: read like folders, and refused or left out
// with one line, never a crash, when the archive or an entry is not sound.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/files/FileUtils.h"
#include "platform/files/detail/ZipArchive.h"
#include "tests/support/ZipWriter.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as given, with no newline translation. The stream is a temporary, so
// it is flushed and closed before the function returns and a reader may open the path at once.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

size_t LineCount(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// Offset of the first central directory record of an archive's bytes.
size_t CentralAt(const std::string& zip) {
    // Takes the first match anywhere in the bytes, so it is right as long as no entry's contents
    // hold the same four bytes ahead of the directory.
    const size_t at = zip.find(std::string("PK\x01\x02", 4));
    EXPECT_NE(at, std::string::npos);
    return at;
}
// Overwrites four bytes in place, low byte first, as zip fields are stored: 0x01020304 becomes 04
// 03 02 01. The length stays the same, so offsets found earlier remain good.
void Patch32(std::string& zip, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
void Patch16(std::string& zip, size_t at, uint16_t v) {
    zip[at] = static_cast<char>(v & 0xff);
    zip[at + 1] = static_cast<char>(v >> 8);
}

// Gives each test its own temporary folder and a FileUtils reset before and after. FileUtils is
// one instance for the process, so roots and search paths added by one test would otherwise reach
// the next.
class ArchiveRootTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp needs the six X at the end and writes the chosen name over them, so the pattern
        // has to be a writable string and is read back after the call.
        std::string pattern = (fs::temp_directory_path() / "bf-zip-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        files().reset();
    }
    void TearDown() override {
        files().reset();
        fs::remove_all(dir_);
    }
    static pf::FileUtils& files() { return pf::FileUtils::getInstance(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        WriteFile(dir_ / name, bytes);
        return (dir_ / name).string();
    }

    fs::path dir_;
};

// A file as an APK holds it, big enough that deflating it matters.
std::string Text(size_t n) {
    // The number wraps at 97, so the text repeats and deflates well. The last line is cut to hit n
    // exactly: Text(10) is "brick 0", a newline and "br". The same n gives the same bytes again.
    std::string s;
    for (size_t i = 0; s.size() < n; ++i) s += "brick " + std::to_string(i % 97) + "\n";
    return s.substr(0, n);
}

TEST_F(ArchiveRootTest, AFolderInsideAnArchiveReadsLikeAFolder) {
    const std::string config = Text(20000);
    // The length is given because the text ends in two NUL bytes: 8 signature bytes plus 2 make
    // 10, where a plain C string would stop at 8.
    const std::string png("\x89PNG\r\n\x1a\n\0\0", 10);
    const std::string apk = Write("base.apk", test::MakeZip({
                                                  {"AndroidManifest.xml", "<manifest/>"},
                                                  {"assets/", ""},
                                                  {"assets/data/Config.json", config},
                                                  {"assets/img/Hand.png", png, false},
                                                  {"assets/res/Hand.png", "res", true},
                                                  {"assets/res/only.txt", "", false},
                                              }));
    ASSERT_TRUE(files().addAssetRoot(apk + "/assets/"));
    EXPECT_EQ(files().getAssetRoots(), std::vector<std::string>{apk + "/assets"});
    files().addSearchPath("res");
    files().addSearchPath("img");

    EXPECT_EQ(files().getStringFromFile("data/Config.json"), config);
    EXPECT_EQ(files().getFileSize("data/Config.json"), static_cast<long long>(config.size()));
    EXPECT_EQ(files().getStringFromFile("img/Hand.png"), png);
    // Both img/ and res/ hold a Hand.png, and img/ comes first in the archive. The answer is "res"
    // because that search path was added first, so the archive's own order has no say.
    EXPECT_EQ(files().getStringFromFile("Hand.png"), "res") << "search paths apply inside archives";
    EXPECT_TRUE(files().isFileExist("only.txt"));
    // An empty entry reads as "" just like a missing one; its size, 0 against -1, tells them
    // apart.
    EXPECT_EQ(files().getFileSize("only.txt"), 0);

    // The full path names the entry and reads back, as the texture cache does.
    const std::string full = files().fullPathForFilename("img/Hand.png");
    EXPECT_EQ(full, apk + "/assets/img/Hand.png");
    EXPECT_EQ(files().getStringFromFile(full), png);
    std::vector<uint8_t> bytes = files().getDataFromFile(full);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), png);

    // Outside the root's folder, folders and missing names are no files.
    for (const char* name : {"AndroidManifest.xml", "data", "data/", "img", "nothing.json", ""}) {
        // AndroidManifest.xml is in the archive but beside assets/, so it must not be reachable.
        // The empty name would otherwise stand for the root folder itself.
        EXPECT_FALSE(files().isFileExist(name)) << name;
        EXPECT_EQ(files().getStringFromFile(name), "") << name;
        EXPECT_EQ(files().getFileSize(name), -1) << name;
    }
    EXPECT_FALSE(files().isFileExist(apk + "/assets/nothing.json"));
}

TEST_F(ArchiveRootTest, ArchivesAndFoldersTakeTurnsInTheOrderAdded) {
    const std::string zip = Write("game.zip", test::MakeZip({{"data/Config.json", "zip"}, {"a.txt", "a"}}));
    WriteFile(dir_ / "fonts/Font/DejaVuSans.ttf", "font");
    WriteFile(dir_ / "fonts/data/Config.json", "folder");
    WriteFile(dir_ / "fonts/a.txt", "folder a");
    ASSERT_TRUE(files().addAssetRoot(zip));
    ASSERT_TRUE(files().addAssetRoot((dir_ / "fonts").string()));
    EXPECT_EQ(files().getStringFromFile("data/Config.json"), "zip");
    EXPECT_EQ(files().getStringFromFile("Font/DejaVuSans.ttf"), "font");
    EXPECT_EQ(files().fullPathForFilename("a.txt"), zip + "/a.txt");

    files().reset();
    ASSERT_TRUE(files().addAssetRoot((dir_ / "fonts").string()));
    ASSERT_TRUE(files().addAssetRoot(zip));
    EXPECT_EQ(files().getStringFromFile("data/Config.json"), "folder");
}

// What a root names is there or not, without reading an archive.
TEST_F(ArchiveRootTest, RootsThatExist) {
    const std::string zip = Write("game.zip", "not read here");
    fs::create_directories(dir_ / "folder");
    EXPECT_TRUE(pf::FileUtils::rootExists(zip));
    // A path through an existing file counts as there, with the inner folder left unchecked;
    // addAssetRoot is what finds out about it. Below a real folder, the same missing "assets" is
    // false.
    EXPECT_TRUE(pf::FileUtils::rootExists(zip + "/assets"));
    EXPECT_TRUE(pf::FileUtils::rootExists((dir_ / "folder").string()));
    EXPECT_FALSE(pf::FileUtils::rootExists((dir_ / "folder/assets").string()));
    EXPECT_FALSE(pf::FileUtils::rootExists((dir_ / "gone.zip").string()));
    EXPECT_FALSE(pf::FileUtils::rootExists(""));
}

// An archive the reader cannot trust is refused whole with one line, and the
// lookup goes on as if it had not been given.
TEST_F(ArchiveRootTest, UnsoundArchivesAreRefusedWithOneLine) {
    const std::string good = test::MakeZip({{"assets/data/Config.json", Text(5000)}, {"assets/x.txt", "x"}});
    // With no archive comment the end record is the last 22 bytes. From its start, the patches
    // below use +4 for the disk number, +8 and +10 for the two entry counts, +12 for the
    // directory's size and +16 for its offset.
    const size_t end = good.size() - 22;
    struct Case {
        const char* name;
        std::string bytes;
        const char* root;  // under the archive
        const char* said;
    };
    std::string twoDisks = good;
    Patch16(twoDisks, end + 4, 1);
    std::string hugeDirectory = good;
    Patch32(hugeDirectory, end + 12, pf::detail::ZipLimits::kMaxDirectoryBytes + 1);
    std::string directoryBeforeStart = good;
    Patch32(directoryBeforeStart, end + 12, static_cast<uint32_t>(good.size()));
    std::string tooManyEntries = good;
    // Both counts, for this disk and in total, are raised so they still agree; the directory holds
    // 2 records, and the reader runs out at the third.
    Patch16(tooManyEntries, end + 8, 3);
    Patch16(tooManyEntries, end + 10, 3);
    // A ZIP64 end locator, 4 signature bytes and 16 more, is put right in front of the ordinary
    // end record, where the format has it. The record behind it is unchanged.
    std::string zip64 =
        good.substr(0, end) + std::string("PK\x06\x07", 4) + std::string(16, '\0') + good.substr(end);
    std::string directoryPastEnd = good;
    Patch32(directoryPastEnd, end + 16, static_cast<uint32_t>(end + 100));
    // CutBeforeItsDirectory keeps the directory and end record whole but drops the contents, so
    // the recorded offset is larger than what now precedes the directory. OnlyFolders shows that
    // an entry for a folder does not make one: a file has to lie below it.
    const Case cases[] = {
        {"Empty", "", "", "is not a zip archive"},
        {"Garbage", std::string(4096, 'G'), "", "is not a zip archive"},
        {"CutInHalf", good.substr(0, good.size() / 2), "", "is not a zip archive"},
        {"CutInItsEndRecord", good.substr(0, good.size() - 5), "", "is not a zip archive"},
        {"CutBeforeItsDirectory", good.substr(CentralAt(good) - 10), "", "is truncated"},
        {"NoSuchFolder", good, "/assets/data/Config.json/x", "has no folder"},
        {"NoSuchInnerFolder", good, "/res", "has no folder \"res\""},
        {"NoFilesAtAll", test::MakeZip({}), "", "holds no files"},
        {"OnlyFolders", test::MakeZip({{"assets/", ""}}), "/assets", "has no folder"},
        {"SplitOverDisks", twoDisks, "", "split over several disks"},
        {"DirectoryOverItsBound", hugeDirectory, "", "over the 16777216 read"},
        {"DirectoryLargerThanTheArchive", directoryBeforeStart, "", "is truncated"},
        {"DirectoryPastTheEnd", directoryPastEnd, "", "is truncated"},
        {"MoreEntriesThanRecords", tooManyEntries, "", "entry 3 of 3 is not in its central directory"},
        {"Zip64", zip64, "", "ZIP64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files().reset();
        const std::string zip = Write(std::string(c.name) + ".zip", c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(files().addAssetRoot(zip + c.root));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(LineCount(said), 1u) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_NE(said.find(zip), std::string::npos) << said;
        EXPECT_TRUE(files().getAssetRoots().empty());
        EXPECT_FALSE(files().isFileExist("data/Config.json"));
        EXPECT_EQ(files().getStringFromFile(zip + c.root + "/data/Config.json"), "");
    }
}

// Entries that would name a place outside the root, or that cannot be read,
// are left out; the rest of the archive is read.
TEST_F(ArchiveRootTest, UnsafeEntriesAreLeftOutAndTheRestIsRead) {
    // Ten names, and with the second good.txt and the overlong name added below they make the 12
    // counted in the message. The last needs its length of 9, since without it the string would
    // end at the NUL and be plain "evil".
    const std::string unsafe[] = {
        "../evil.txt", "/etc/evil.txt", "a/../../evil.txt", "a\\evil.txt", "C:/evil.txt",
        "a//evil.txt", "./evil.txt",    "a/./evil.txt",     "a/..",        std::string("evil\0.txt", 9)};
    std::vector<test::ZipEntry> entries = {{"good.txt", "good"}};
    for (const std::string& name : unsafe) entries.push_back({name, "evil"});
    entries.push_back({"good.txt", "a second good.txt"});
    entries.push_back({std::string(pf::detail::ZipLimits::kMaxNameBytes + 1, 'n'), "long"});
    std::string zip = test::MakeZip(entries);
    const std::string path = Write("unsafe.zip", zip);

    testing::internal::CaptureStderr();
    ASSERT_TRUE(files().addAssetRoot(path));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LineCount(said), 1u) << said;
    EXPECT_NE(said.find("12 of its entries are left out"), std::string::npos) << said;
    EXPECT_EQ(files().getStringFromFile("good.txt"), "good") << "the first of two equal names is read";
    for (const std::string& name : unsafe) {
        EXPECT_FALSE(pf::detail::ZipArchive::isSafeName(name)) << name;
        EXPECT_FALSE(files().isFileExist(name)) << name;
    }
    // A name is refused for a whole part that is "." or "..", not for dots within a part, so "..a"
    // and "b.." pass.
    for (const char* name : {"a.txt", "a/b.txt", "a..b/c", "..a", "a/b..", "évil/ünïcode.txt"})
        EXPECT_TRUE(pf::detail::ZipArchive::isSafeName(name)) << name;
}

TEST_F(ArchiveRootTest, EntriesItCannotReadAreLeftOut) {
    std::string zip = test::MakeZip({{"encrypted.txt", "e", false},
                                     {"bzip2.txt", "b", false},
                                     {"stored-size.txt", "s", false},
                                     {"huge.txt", "h", false},
                                     {"packed-huge.txt", "pppppppp", true},
                                     {"link.txt", "target", false},
                                     {"kept.txt", "k", false}});
    size_t at = CentralAt(zip);
    auto next = [&]() {
        // A central record is 46 fixed bytes and then the name, whose length is the 16-bit field
        // at 28: encrypted.txt has 13 characters, so the next record is 59 bytes on. Extra fields
        // and comments are not added in, so the archive must have none.
        at += 46 + static_cast<uint8_t>(zip[at + 28]) + (static_cast<uint8_t>(zip[at + 29]) << 8);
    };
    Patch16(zip, at + 8, 1);  // encrypted
    next();
    Patch16(zip, at + 10, 12);  // bzip2
    next();
    Patch32(zip, at + 24, 2);  // stored, yet a size other than its bytes
    next();
    Patch32(zip, at + 20, pf::detail::ZipLimits::kMaxEntryBytes + 1);
    // Both sizes get the same value, since a stored entry whose sizes differ is already left out
    // as above; this way the bound alone decides.
    Patch32(zip, at + 24, pf::detail::ZipLimits::kMaxEntryBytes + 1);
    next();
    Patch32(zip, at + 20, 0xfffffff0u);  // small inflated, but 4 GB of deflated bytes to read first
    next();
    Patch32(zip, at + 38, 0120777u << 16);  // a symbolic link
    ASSERT_TRUE(files().addAssetRoot(Write("methods.zip", zip)));
    for (const char* name :
         {"encrypted.txt", "bzip2.txt", "stored-size.txt", "huge.txt", "packed-huge.txt", "link.txt"})
        EXPECT_FALSE(files().isFileExist(name)) << name;
    EXPECT_EQ(files().getStringFromFile("kept.txt"), "k");
}

// An entry whose bytes are damaged reads as empty, says so once and is asked for again
// without a second line; the others are read.
TEST_F(ArchiveRootTest, DamagedEntriesReadAsEmptyWithOneLine) {
    const std::string body = Text(3000);
    const std::vector<test::ZipEntry> entries = {
        {"first.txt", body, false}, {"second.txt", body, true}, {"third.txt", "fine", false}};
    const std::string good = test::MakeZip(entries);
    struct Case {
        const char* name;
        const char* entry;
        std::function<void(std::string&)> damage;
        const char* said;
    };
    auto central = [](std::string& zip, int index) {
        size_t at = CentralAt(zip);
        for (int i = 0; i < index; ++i)
            at += 46 + static_cast<uint8_t>(zip[at + 28]) + (static_cast<uint8_t>(zip[at + 29]) << 8);
        return at;
    };
    // 30 + 9 + 100 is byte 100 of first.txt's contents, behind the 30-byte local header and the
    // 9-byte name. Its size is still right, so the checksum has to catch it. The size cases claim
    // 3001 and 2999 where 3000 bytes were packed: a stream that gives too few or too many bytes
    // counts as damaged.
    const Case cases[] = {
        {"StoredByteFlipped", "first.txt", [](std::string& z) { z[30 + 9 + 100] ^= 0x20; }, "checksum"},
        {"LocalHeaderGone", "first.txt", [](std::string& z) { z[0] = 'X'; }, "local header"},
        {"DeflatedSizeTooLarge", "second.txt",
         [&](std::string& z) { Patch32(z, central(z, 1) + 24, static_cast<uint32_t>(body.size() + 1)); },
         "do not inflate to its 3001 bytes"},
        {"DeflatedSizeTooSmall", "second.txt",
         [&](std::string& z) { Patch32(z, central(z, 1) + 24, static_cast<uint32_t>(body.size() - 1)); },
         "do not inflate"},
        {"DeflatedStreamCut", "second.txt", [&](std::string& z) { Patch32(z, central(z, 1) + 20, 10); },
         "do not inflate"},
        {"DeflatedGarbage", "second.txt",
         [&](std::string& z) {
             // Reads the low two bytes of the local header's offset, which is enough while the
             // archive is under 64 KB.
             const size_t local = static_cast<uint8_t>(z[central(z, 1) + 42]) |
                                  (static_cast<uint8_t>(z[central(z, 1) + 43]) << 8);
             // 0xff starts a deflate block of type 3, which the format reserves, so inflating
             // fails at the first byte.
             for (size_t i = 0; i < 40; ++i) z[local + 30 + 10 + i] = static_cast<char>(0xff);
         },
         "do not inflate"},
        {"DataPastTheArchive", "second.txt",
         [&](std::string& z) {
             // The local header's own extra field, longer than the archive: its bytes start past the end.
             const size_t local = static_cast<uint8_t>(z[central(z, 1) + 42]) |
                                  (static_cast<uint8_t>(z[central(z, 1) + 43]) << 8);
             Patch16(z, local + 28, 0xffff);
         },
         "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files().reset();
        std::string zip = good;
        c.damage(zip);
        // The root is accepted in each case: local headers and contents are looked at when an
        // entry is read, not when the archive is added.
        ASSERT_TRUE(files().addAssetRoot(Write(std::string(c.name) + ".zip", zip)));
        testing::internal::CaptureStderr();
        EXPECT_EQ(files().getStringFromFile(c.entry), "");
        EXPECT_TRUE(files().getDataFromFile(c.entry).empty());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(LineCount(said), 1u) << said;
        EXPECT_NE(said.find(c.entry), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(files().getStringFromFile("third.txt"), "fine");
    }
}

// Bytes in front of the archive (a self-extracting stub) move every offset; the
// end record's place tells by how much.
TEST_F(ArchiveRootTest, BytesInFrontOfTheArchiveAreSkipped) {
    // The offsets inside still count from the zip's own start, so a.txt, recorded at 0, is found
    // at 777.
    const std::string zip =
        std::string(777, 'S') + test::MakeZip({{"a.txt", Text(900)}, {"b.txt", "b", false}});
    ASSERT_TRUE(files().addAssetRoot(Write("stub.zip", zip)));
    EXPECT_EQ(files().getStringFromFile("a.txt"), Text(900));
    EXPECT_EQ(files().getStringFromFile("b.txt"), "b");
}

// An archive comment follows the end record; a signature inside the comment is not the end.
TEST_F(ArchiveRootTest, TheEndRecordIsFoundPastAComment) {
    std::string zip = test::MakeZip({{"a.txt", "a"}});
    const std::string comment = std::string("PK\x05\x06", 4) + std::string(30, 'c');
    // The comment's length is the last field of the end record, so it is set before appending
    // moves size() - 2 away. The signature in the comment sits 34 bytes from the end; read as a
    // record it would leave 12 bytes, while its length field, "cc", says 25443.
    Patch16(zip, zip.size() - 2, static_cast<uint16_t>(comment.size()));
    zip += comment;
    ASSERT_TRUE(files().addAssetRoot(Write("comment.zip", zip)));
    EXPECT_EQ(files().getStringFromFile("a.txt"), "a");
}

TEST_F(ArchiveRootTest, ArchivesInMemoryReadTheSame) {
    const std::string zip = test::MakeZip({{"x/a.txt", "a"}, {"x/y/b.txt", Text(4000)}});
    std::string error;
    auto archive = pf::detail::ZipArchive::openMemory(std::vector<uint8_t>(zip.begin(), zip.end()), error);
    ASSERT_TRUE(archive) << error;
    EXPECT_EQ(archive->names(), (std::vector<std::string>{"x/a.txt", "x/y/b.txt"}));
    // The archive has no folder entries; x and x/y follow from the file names. A folder is named
    // by its whole path, so y alone is unknown.
    EXPECT_TRUE(archive->hasFolder("x"));
    EXPECT_TRUE(archive->hasFolder("x/y"));
    EXPECT_FALSE(archive->hasFolder("y"));
    std::string out;
    ASSERT_TRUE(archive->read("x/y/b.txt", out, error)) << error;
    EXPECT_EQ(out, Text(4000));
    // out still holds the 4000 bytes of the read before; a failed read must empty it.
    EXPECT_FALSE(archive->read("x", out, error));
    EXPECT_EQ(out, "");
}

}  // namespace
