// Every shipped level passes levelcheck, and the configuration names all of them.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/levelcheck/LevelCheck.h"

namespace {

// Checks the level data in the asset folder: Config.json must list one pack of 300 levels, and
// files 1.json to 300.json must each give no levelcheck problem.
const std::string kData = std::string(BF_ASSET_DIR) + "/data/";

TEST(ShippedLevels, ConfigCountsThreeHundredLevelsInOnePack) {
    std::ifstream in(kData + "Config.json");
    ASSERT_TRUE(in) << kData << "Config.json is missing";
    std::stringstream ss;
    ss << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(ss.str().c_str());
    ASSERT_FALSE(doc.HasParseError());
    // Checked before indexing, because rapidjson asserts on a missing member or a wrong type.
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("levels_ct") && doc["levels_ct"].IsArray());
    ASSERT_EQ(doc["levels_ct"].Size(), 1u);
    EXPECT_EQ(doc["levels_ct"][0].GetInt(), 300);
}

TEST(ShippedLevels, EveryLevelPassesLevelcheck) {
    for (int n = 1; n <= 300; ++n) {
        const std::string path = kData + std::to_string(n) + ".json";
        const levelcheck::LevelReport r = levelcheck::checkLevelFile(path);
        // ADD_FAILURE doesn't stop the loop, so one run lists the problems of every level,
        // including a file that can't be read.
        for (const levelcheck::Problem& p : r.problems) ADD_FAILURE() << levelcheck::formatProblem(path, p);
    }
}

}  // namespace
