// Level loading: reads the current level's file into the round data and
// derives the grid geometry from it.
#include <rapidjson/document.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Helpers.h"
#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "platform/files/FileUtils.h"

namespace {

// What a level may hold: far beyond the shipped ones (at most 27 x 27 cells and a
// few hundred bricks), and small enough that the largest loads in a blink. Past
// 120 cells a side a cell would be under 6 design units, smaller than any ball.
constexpr int32_t kMaxGridSide = 120;
constexpr size_t kMaxItems = 120 * 120;
constexpr size_t kMaxPropRules = 100;
constexpr long long kMaxFileBytes = 1 << 20;

constexpr pf::Color3B kPalette[17] = {
    {252, 178, 0},  {81, 229, 12},  {27, 226, 255}, {255, 252, 29}, {255, 56, 56}, {248, 70, 255},
    {255, 129, 17}, {57, 103, 249}, {90, 181, 110}, {255, 90, 141}, {242, 86, 9},  {66, 46, 176},
    {144, 85, 222}, {23, 167, 104}, {176, 72, 206}, {147, 192, 26}, {55, 70, 219},
};

// Signed decimal: leading spaces, optional sign, digits up to the first
// non-digit; no digits reads as 0. Values beyond 32 bits are clamped.
int32_t ParseField(const std::string& s) {
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

uint32_t ParseColor(const std::string& s) {
    unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    return static_cast<uint32_t>(v & 0xFFFFFFFFull);
}

int32_t IntMember(const rapidjson::Value& doc, const char* name) {
    auto it = doc.FindMember(name);
    if (it == doc.MemberEnd()) return 0;
    if (it->value.IsInt()) return it->value.GetInt();
    if (it->value.IsNumber()) {
        double d = it->value.GetDouble();
        return d > INT32_MAX ? INT32_MAX : d < INT32_MIN ? INT32_MIN : static_cast<int32_t>(d);
    }
    return 0;
}

const rapidjson::Value* ArrayMember(const rapidjson::Value& doc, const char* name) {
    auto it = doc.FindMember(name);
    if (it == doc.MemberEnd() || !it->value.IsArray()) return nullptr;
    return &it->value;
}

// One line on stderr: the level is refused and its round stays empty.
void Refuse(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "level %s: %s; the round is left empty.\n", path.c_str(), why.c_str());
}

bool ParseLevel(const std::string& bytes, rapidjson::Document& doc) {
    if (bytes.empty()) return false;
    // Iterative: a file of deeply nested brackets must not exhaust the stack.
    doc.Parse<rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseIterativeFlag>(bytes.c_str(),
                                                                                  bytes.size());
    return !doc.HasParseError() && doc.IsObject();
}

// Launch point, paddle and ball sizes and the waiting ball's place.
void PlacePaddleAndBall(GamePlayTest::tagData& d, float side) {
    d.v2Launch = pf::Vec2(g_szScreen.width * 0.5f, g_v2Origin.y + 200.f);
    d.szControl = pf::Size(122.f, 20.f);
    d.szControlAdd = pf::Size(150.f, 20.f);
    const float b = std::max(side, 10.f);
    d.szBall = pf::Size(b, b);
    d.v2BallRest = pf::Vec2(d.v2Launch.x + 0.f, d.v2Launch.y + (b * 0.5f + d.szControl.height * 0.5f + 6.f));
}

// An unreadable level still gets a paddle and a ball of a 10 × 10 grid's size:
// a ball of size zero has no mass to simulate and stops the physics.
void PlaceOnEmptyRound(GamePlayTest::tagData& d) {
    PlacePaddleAndBall(d, 720.f / 12.2f);
}

}  // namespace

pf::Color3B GamePlayTest::PaletteColor(int index) {
    // Index 1 is entry 0; indices below 1 wrap around instead of reading out of range.
    // In 64 bits, so that the lowest 32-bit index a file may hold cannot overflow.
    const int64_t e = ((static_cast<int64_t>(index) - 1) % 17 + 17) % 17;
    return kPalette[e];
}

void GamePlayTest::LoadData() {
    DataManager& dm = *DataManager::GetInstance();
    int n = std::min(dm.GetCurLevel(), dm.GetMaxLevel(MODE_CURRENT, -1));

    rapidjson::Document doc;
    std::string path = "data/" + to_stringEx(n) + ".json";
    std::string temp = dm.LoadTempLevelData(path);
    if (!ParseLevel(temp, doc)) {
        pf::FileUtils& files = pf::FileUtils::getInstance();
        const long long size = files.getFileSize(path);
        if (size > kMaxFileBytes) {
            Refuse(path, "the file holds " + std::to_string(size) + " bytes, more than the " +
                             std::to_string(kMaxFileBytes) + " a level may hold");
            return PlaceOnEmptyRound(m_data);
        }
        std::string bytes = dm.DecodeXXTea(files.getStringFromFile(path));
        if (!ParseLevel(bytes, doc)) return PlaceOnEmptyRound(m_data);  // no grid, items or rules
    }

    // A grid larger than any screen could show is a broken file, not a level.
    const int32_t width = std::max(0, IntMember(doc, "nWidth"));
    const int32_t height = std::max(0, IntMember(doc, "nHeight"));
    if (width > kMaxGridSide || height > kMaxGridSide) {
        Refuse(path, "the grid is " + std::to_string(width) + " x " + std::to_string(height) +
                         " cells; no side may exceed " + std::to_string(kMaxGridSide));
        return PlaceOnEmptyRound(m_data);
    }
    const rapidjson::Value* bricks = ArrayMember(doc, "vBrick");
    const rapidjson::Value* rules = ArrayMember(doc, "vPropTime");
    if (bricks && bricks->Size() > kMaxItems) {
        Refuse(path, "\"vBrick\" lists " + std::to_string(bricks->Size()) + " items, more than the " +
                         std::to_string(kMaxItems) + " cells of the largest grid");
        return PlaceOnEmptyRound(m_data);
    }
    if (rules && rules->Size() > kMaxPropRules) {
        Refuse(path, "\"vPropTime\" lists " + std::to_string(rules->Size()) + " rules, more than the " +
                         std::to_string(kMaxPropRules) + " a level may have");
        return PlaceOnEmptyRound(m_data);
    }

    tagData& d = m_data;
    d.nBallCt = IntMember(doc, "nBallCt");
    d.nWidth = width;
    d.nHeight = height;

    if (bricks) {
        d.vBrick.reserve(bricks->Size());
        for (const auto& v : bricks->GetArray()) {
            if (!v.IsString()) continue;
            std::vector<std::string> f;
            SplitString(v.GetString(), f, ",");
            f.resize(std::max<size_t>(f.size(), 5));  // missing fields read as 0
            auto item = std::make_shared<tagItem>();
            item->nCol = ParseField(f[0]);
            item->nRow = ParseField(f[1]);
            item->nType = static_cast<eItemType>(ParseField(f[2]));
            item->nExtra = ParseField(f[3]);
            item->nColorIdx = ParseField(f[4]);
            if (f.size() >= 6) {
                uint32_t c = ParseColor(f[5]);
                item->c3Color = pf::Color3B(static_cast<uint8_t>(c >> 24), static_cast<uint8_t>(c >> 16),
                                            static_cast<uint8_t>(c >> 8));
            } else {
                item->c3Color = PaletteColor(item->nColorIdx);
            }
            // A cell outside the grid has no centre to stand on: skip it.
            if (item->nCol < 0 || item->nRow < 0 || item->nCol >= d.nWidth || item->nRow >= d.nHeight)
                continue;
            d.vBrick.push_back(item);
        }
    }
    if (rules) {
        for (const auto& v : rules->GetArray()) {
            if (!v.IsString()) continue;
            std::vector<std::string> f;
            SplitString(v.GetString(), f, ",");
            f.resize(std::max<size_t>(f.size(), 3));
            d.vPropTime.push_back({ParseField(f[0]), ParseField(f[1]), ParseField(f[2])});
        }
    }

    // Geometry: the grid is fitted into a 720 × 720 band below the top bar.
    const float sw = static_cast<float>(d.nWidth) + (0.2f * static_cast<float>(d.nWidth) + 0.2f);
    const float sh = static_cast<float>(d.nHeight) + (0.2f * static_cast<float>(d.nHeight) + 0.2f);
    const float side = 720.f / (sw > sh ? sw : sh);
    const float gap = 0.2f * side;
    d.szCell = pf::Size(side, side);
    d.v2Gap = pf::Vec2(gap, gap);
    if (d.nHeight >= 1) {
        const pf::Vec2 o = g_v2Origin;
        const float x0 = o.x + (g_szDesign.width - 720.f) * 0.5f +
                         (720.f - (gap + (gap + side) * static_cast<float>(d.nWidth))) * 0.5f;
        const float y0 = g_szScreen.height - 205.f - 720.f +
                         (720.f - (gap + (side + gap) * static_cast<float>(d.nHeight))) * 0.5f;
        d.vCellPos.assign(static_cast<size_t>(d.nHeight),
                          std::vector<pf::Vec2>(static_cast<size_t>(d.nWidth)));
        for (int i = 1; i <= d.nHeight; ++i) {
            for (int j = 1; j <= d.nWidth; ++j) {
                const float fi = static_cast<float>(i), fj = static_cast<float>(j);
                d.vCellPos[i - 1][j - 1] = pf::Vec2(x0 + fj * side - 0.5f * side + fj * gap,
                                                    y0 + fi * side - 0.5f * side + fi * gap);
            }
        }
    }
    PlacePaddleAndBall(d, side);

    // The prop buttons stand beside the paddle's line.
    pf::Node* add3 = getChildByName("BtnAdd3");
    pf::Node* split3 = getChildByName("BtnSplit3");
    if (add3) {
        const float h = add3->getContentSize().height * add3->getScaleY();
        const float centreY = d.v2Launch.y - 0.5f * h;
        add3->setPositionY(centreY + (add3->getAnchorPoint().y - 0.5f) * h);
        if (split3) {
            const float h2 = split3->getContentSize().height * split3->getScaleY();
            split3->setPositionY(centreY - 100.f + (split3->getAnchorPoint().y - 0.5f) * h2);
        }
    }
}
