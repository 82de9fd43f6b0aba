// A zip archive as an asset root: its central directory read, then every entry
// read from memory and through FileUtils, as the archive itself and as an APK's
// "assets/" folder, and each full path read back as the texture cache does.
#include <fstream>

#include "fuzz/FuzzGame.h"
#include "platform/files/FileUtils.h"
#include "platform/files/detail/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error, out;
    auto zip = pf::detail::ZipArchive::openMemory(std::vector<uint8_t>(data, data + size), error);
    if (zip) {
        for (const std::string& name : zip->names()) {
            zip->read(name, out, error);
            zip->sizeOf(name);
        }
    }

    const std::string path = fuzz::ScratchDir() + "/input.apk";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    pf::FileUtils& files = pf::FileUtils::getInstance();
    files.reset();
    files.addAssetRoot(path + "/assets");
    files.addAssetRoot(path);
    files.addSearchPath("res");
    if (zip) {
        for (const std::string& name : zip->names()) {
            for (const std::string& n : {name, name.substr(name.find('/') + 1)}) {
                files.getFileSize(n);
                const std::string full = files.fullPathForFilename(n);
                files.getDataFromFile(n);
                if (!full.empty()) files.getStringFromFile(full);
            }
        }
    }
    files.getStringFromFile("data/Config.json");
    files.reset();
    return 0;
}
