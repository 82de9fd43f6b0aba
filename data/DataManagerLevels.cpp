// DataManager: the level catalogue, the current position and the progress per level.
#include <rapidjson/document.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "app/Helpers.h"
#include "data/DataManager.h"
#include "platform/files/FileUtils.h"
#include "platform/storage/KeyValueStore.h"

namespace {

const char* const kConfigFile = "data/Config.json";
const char* const kKeyUnlockLevel = "UnlockLevel";
const char* const kKeyHighScore = "HighScore";
const char* const kKeyLoseCt = "LoseCt";

pf::KeyValueStore& Store() {
    return pf::KeyValueStore::getInstance();
}

// Far beyond the one pack of 300 levels the game ships; the level map and the
// progress sums stay small and fast within them.
constexpr int kMaxPacks = 100;
constexpr int kMaxLevelsPerPack = 100000;

// The "levels_ct" list of the configuration, or nothing at all when the file is
// missing or any part of the list is not a level count: a half-read catalogue
// would open packs that do not exist.
std::vector<int> ReadLevelCounts() {
    std::string text = pf::FileUtils::getInstance().getStringFromFile(kConfigFile);
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a BOM from a text editor
    if (text.size() <= start) return {};

    rapidjson::Document doc;
    // Iterative: a file of deeply nested brackets must not exhaust the stack.
    // StopWhenDone: bytes after the first complete value are ignored.
    doc.Parse<rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseIterativeFlag>(text.data() + start,
                                                                                  text.size() - start);
    if (doc.HasParseError() || !doc.IsObject()) return {};
    auto member = doc.FindMember("levels_ct");
    if (member == doc.MemberEnd() || !member->value.IsArray()) return {};

    const auto& list = member->value;
    if (list.Size() > static_cast<unsigned>(kMaxPacks)) {
        std::fprintf(
            stderr,
            "%s: \"levels_ct\" lists %u packs, more than the %d a game may have; no level can be played.\n",
            kConfigFile, list.Size(), kMaxPacks);
        return {};
    }
    std::vector<int> counts;
    for (const auto& v : list.GetArray()) {
        if (!v.IsInt() || v.GetInt() < 0) return {};
        if (v.GetInt() > kMaxLevelsPerPack) {
            std::fprintf(
                stderr,
                "%s: pack %zu has %d levels, more than the %d a pack may have; no level can be played.\n",
                kConfigFile, counts.size() + 1, v.GetInt(), kMaxLevelsPerPack);
            return {};
        }
        counts.push_back(v.GetInt());
    }
    return counts;
}

}  // namespace

void DataManager::InitLevelData() {
    std::vector<int> counts = ReadLevelCounts();
    // Both modes play the same levels; each keeps its own progress.
    m_mapLevelCt[MODE_NORMAL] = counts;
    m_mapLevelCt[MODE_HARD] = counts;
    LoadRewardTimes();
}

void DataManager::SetGameMode(eGameMode mode) {
    if (mode == MODE_NORMAL || mode == MODE_HARD) m_eMode = mode;
}

eGameMode DataManager::GetGameMode() const {
    return m_eMode;
}

void DataManager::SetCurLevel(int level) {
    m_nLevel = level;
}

int DataManager::GetCurLevel() const {
    return m_nLevel;
}

eGameMode DataManager::ResolveMode(eGameMode mode) const {
    return mode == MODE_CURRENT ? m_eMode : mode;
}
int DataManager::ResolvePack(int pack) const {
    return pack == -1 ? m_nPack : pack;
}
int DataManager::ResolveLevel(int level) const {
    return level == -1 ? m_nLevel : level;
}

int DataManager::GetMaxLevel(eGameMode mode, int pack) const {
    auto it = m_mapLevelCt.find(ResolveMode(mode));
    if (it == m_mapLevelCt.end()) return 0;
    const std::vector<int>& packs = it->second;
    int p = ResolvePack(pack);
    if (p < 1 || p > static_cast<int>(packs.size())) return 0;
    return packs[static_cast<size_t>(p - 1)];
}

bool DataManager::GetNextLevel() const {
    return m_nLevel < GetMaxLevel(MODE_CURRENT, -1);
}

void DataManager::SetNextLevel() {
    if (GetNextLevel()) ++m_nLevel;
}

bool DataManager::GetLastLevel() const {
    return m_nLevel > 1;
}

void DataManager::SetLastLevel() {
    if (m_nLevel >= 2) --m_nLevel;
}

std::string DataManager::PackKey(const char* prefix, eGameMode mode, int pack) const {
    return prefix + ("_" + to_stringEx(ResolveMode(mode))) + "_" + to_stringEx(ResolvePack(pack));
}

std::string DataManager::LevelKey(const char* prefix, eGameMode mode, int pack, int level) const {
    return PackKey(prefix, mode, pack) + "_" + to_stringEx(ResolveLevel(level));
}

int DataManager::GetUnlockLevel(eGameMode mode, int pack) {
    // Level 1 is always open, whatever a damaged save holds.
    return std::max(1, Store().getIntegerForKey(PackKey(kKeyUnlockLevel, mode, pack), 1));
}

void DataManager::UpdateUnlockLevel(int step) {
    int next = AddClamped(m_nLevel, step);
    // Past the last level there is nothing to open: the pack is cleared at count + 1.
    const int count = GetMaxLevel(MODE_CURRENT, -1);
    if (count > 0) next = std::min(next, count + 1);
    if (next > GetUnlockLevel(MODE_CURRENT, -1))
        Store().setIntegerForKey(PackKey(kKeyUnlockLevel, MODE_CURRENT, -1), next);
}

int DataManager::GetUnlockLevelsTotal() {
    // A pack counts at most its own levels, so a damaged save cannot report more.
    int64_t total = 0;
    for (const auto& entry : m_mapLevelCt)
        for (int p = 1; p <= static_cast<int>(entry.second.size()); ++p) {
            const int cleared = GetUnlockLevel(entry.first, p) - 1;
            total += std::min(cleared, entry.second[static_cast<size_t>(p - 1)]);
        }
    return static_cast<int>(std::min<int64_t>(total, INT_MAX));
}

void DataManager::SetLevelStars(int stars) {
    Store().setIntegerForKey(LevelKey(kKeyHighScore, MODE_CURRENT, -1, -1), stars);
}

int DataManager::GetLevelStars(eGameMode mode, int pack, int level) {
    return Store().getIntegerForKey(LevelKey(kKeyHighScore, mode, pack, level), 0);
}

int DataManager::GetLoseCt(eGameMode mode, int pack, int level) {
    return Store().getIntegerForKey(LevelKey(kKeyLoseCt, mode, pack, level), 0);
}

void DataManager::UpdateLoseCt(int delta, eGameMode mode, int pack, int level) {
    SetLoseCt(AddClamped(GetLoseCt(mode, pack, level), delta), mode, pack, level);
}

void DataManager::SetLoseCt(int value, eGameMode mode, int pack, int level) {
    Store().setIntegerForKey(LevelKey(kKeyLoseCt, mode, pack, level), value);
}

std::string DataManager::LoadTempLevelData(std::string& /*path*/) {
    return std::string();
}

std::string DataManager::DecodeXXTea(const std::string& data) {
    return data;
}
