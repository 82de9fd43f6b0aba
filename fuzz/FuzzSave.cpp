// A save file from the input, with or without a write-ahead log beside it:
// the store opens it (or moves it aside), reads every kind of key, writes one
// and closes. Input: one flag byte, two bytes of file length, the file, the log.
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "fuzz/FuzzGame.h"
#include "platform/core/Clock.h"
#include "platform/storage/KeyValueStore.h"

namespace {

void Write(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = fuzz::ScratchDir() + "/store";
    static const bool quiet = [] {
        pf::Clock::useVirtual(1798761600.0);  // the moved-aside name stays the same
        return true;
    }();
    (void)quiet;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);

    fuzz::Bytes in(data, size);
    const uint8_t flags = in.byte();
    const size_t fileSize = static_cast<size_t>(in.byte()) << 8 | in.byte();
    const size_t head = size < 3 ? size : 3;
    const size_t file = fileSize < size - head ? fileSize : size - head;
    const std::string path = dir + "/" + pf::KeyValueStore::kFileName;
    Write(path, data + head, file);
    if (flags & 1) Write(path + "-wal", data + head + file, size - head - file);

    pf::KeyValueStore store;
    store.open(path);
    store.getIntegerForKey("m_sKeyProp11", 100);
    store.getBoolForKey("key_music", true);
    store.getFloatForKey("fRewardAllTmLast", -999999.f);
    store.hasKey("UnlockLevel_0_1");
    store.setIntegerForKey("start_ct", store.getIntegerForKey("start_ct", 0) + (flags & 2 ? 1 : 0));
    store.setFloatForKey("fRewardGoldTmLast", 1.f);
    store.close();
    // The file opens again after whatever the first open did to it.
    store.open(path);
    store.getIntegerForKey("start_ct", 0);
    return 0;
}
