// What a layout may hold: 4096 nodes, texts of 1024 bytes and 16 KiB of text in
// all, files of 1 MiB. Beyond, the file is refused or the text left out, with a
// sentence saying so.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/FileUtils.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"

namespace {

// A root with `count` plain children, each with the given text.
std::string Layout(int count, const std::string& text = "") {
    std::string kids;
    for (int i = 0; i < count; ++i) {
        if (i) kids += ",";
        kids += R"({"type": "Text", "name": "t)" + std::to_string(i) + R"(", "text": ")" + text + "\"}";
    }
    return R"({"type": "Node", "name": "root", "children": [)" + kids + "]}";
}

bool Mentions(const pf::LayoutReport& r, const std::string& part) {
    for (const std::string& w : r.warnings)
        if (w.find(part) != std::string::npos) return true;
    return false;
}

TEST(LayoutBounds, NodesBeyondTheBoundRefuseTheFile) {
    pf::LayoutReport fits = pf::LayoutLoader::loadFromString(Layout(4095));
    EXPECT_EQ(fits.error, "");
    EXPECT_EQ(fits.root->getChildrenCount(), 4095u);
    pf::LayoutReport over = pf::LayoutLoader::loadFromString(Layout(4096));
    EXPECT_EQ(over.error, "it holds more than the 4096 nodes a layout may hold");
    EXPECT_EQ(over.root->getChildrenCount(), 0u) << "an empty node, as for any unusable file";
}

TEST(LayoutBounds, ATextBeyondItsBoundIsLeftOut) {
    const std::string longest(1024, 'a');
    pf::LayoutReport fits = pf::LayoutLoader::loadFromString(Layout(1, longest));
    auto* text = dynamic_cast<pf::Text*>(fits.root->getChildByName("t0"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), longest);
    EXPECT_TRUE(fits.warnings.empty());

    pf::LayoutReport over = pf::LayoutLoader::loadFromString(Layout(1, longest + "a"));
    text = dynamic_cast<pf::Text*>(over.root->getChildByName("t0"));
    ASSERT_NE(text, nullptr) << "the node stays, without its text";
    EXPECT_EQ(text->getString(), "");
    EXPECT_TRUE(Mentions(over, "\"text\" holds 1025 bytes, more than the 1024 a text may hold"));
}

TEST(LayoutBounds, TextsTogetherStopAtTheLayoutsBound) {
    // Sixteen texts of 1 KiB fill the layout's 16 KiB; the seventeenth is left out.
    pf::LayoutReport r = pf::LayoutLoader::loadFromString(Layout(17, std::string(1024, 'b')));
    EXPECT_EQ(r.error, "");
    auto* last = dynamic_cast<pf::Text*>(r.root->getChildByName("t15"));
    auto* over = dynamic_cast<pf::Text*>(r.root->getChildByName("t16"));
    ASSERT_TRUE(last && over);
    EXPECT_EQ(last->getString().size(), 1024u);
    EXPECT_EQ(over->getString(), "");
    EXPECT_TRUE(Mentions(r, "texts hold more than the 16384 bytes"));
}

TEST(LayoutBounds, AFileLargerThanALayoutMayBeIsNotRead) {
    char tmpl[] = "/tmp/bf_layout_bounds_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::filesystem::path root = tmpl;
    pf::FileUtils& files = pf::FileUtils::getInstance();
    files.reset();
    files.addAssetRoot(root.string());
    // Valid JSON padded with blanks past 1 MiB.
    std::ofstream(root / "big.csb") << Layout(1) << std::string((1 << 20) + 1, ' ');
    pf::LayoutReport r = pf::LayoutLoader::loadWithReport("big.csb");
    EXPECT_NE(r.error.find("bytes, more than the 1048576 a layout may hold"), std::string::npos) << r.error;
    EXPECT_EQ(pf::LayoutLoader::loadWithReport("missing.csb").error, "file not found");
    files.reset();
    std::filesystem::remove_all(root);
}

}  // namespace
