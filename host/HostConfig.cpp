#include "host/HostConfig.h"

namespace host_config {

std::string LevelStartToken(int level) {
    static const char* const kTokens[10] = {"lv01st", "lv02st", "lv03st", "lv04st", "lv05st",
                                            "lv06st", "lv07st", "lv08st", "lv09st", "lv10st"};
    if (level < 1 || level > 10) return std::string();
    return kTokens[level - 1];
}

}  // namespace host_config
