#include "host/KeshAdSDK.h"

namespace {
std::string g_packName = "com.vantrel.brickfield";
}  // namespace

std::string KeshAdSDK::getPackName() {
    return g_packName;
}

void KeshAdSDK::setPackName(const std::string& name) {
    g_packName = name;
}

void KeshAdSDK::setLevel() {}
void KeshAdSDK::runGameStart(int) {}
void KeshAdSDK::setAdjustEvent(const std::string&) {}
void KeshAdSDK::setUmeng(int, int) {}
