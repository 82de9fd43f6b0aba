/*
 * Candidate roots are listed best first, and each is probed through the shared pf::FileUtils until
 * one yields the configuration file. The probe resets that shared object before and after, so
 * these lookups belong ahead of any set-up of asset roots or search paths. Failure comes back as
 * an empty string, with the sentence for the user in error.
 */
#include "desktop/AssetLookup.h"

#include <filesystem>
#include <system_error>

#include "platform/files/FileUtils.h"

std::vector<std::string> AssetRootCandidates(const std::string& binaryDir, const std::string& given) {
    if (!given.empty()) return {given};
    std::vector<std::string> roots;
    if (!binaryDir.empty()) {
        std::error_code ec;
        const std::filesystem::path beside =
            std::filesystem::weakly_canonical(std::filesystem::path(binaryDir) / BF_DATA_FROM_BINARY, ec);
        roots.push_back(ec ? (std::filesystem::path(binaryDir) / BF_DATA_FROM_BINARY).string()
                           : beside.string());
    }
    const std::string prefix = BF_INSTALL_DATA_PATH;
    // Installed under its own prefix, the binary finds the same folder both ways; listing it once
    // keeps the error sentence from naming it twice.
    if (roots.empty() || roots.front() != prefix) roots.push_back(prefix);
    return roots;
}

bool HoldsTheGame(const std::string& root) {
    pf::FileUtils& files = pf::FileUtils::getInstance();
    files.reset();
    const bool holds = files.addAssetRoot(root) && files.isFileExist("data/Config.json");
    files.reset();
    return holds;
}

std::string FindAssetRoot(const std::string& binaryDir, const std::string& given, std::string& error) {
    const std::vector<std::string> roots = AssetRootCandidates(binaryDir, given);
    for (const std::string& root : roots)
        if (HoldsTheGame(root)) return root;
    if (!given.empty()) {
        error = given +
                " holds no game (it has no data/Config.json); --assets wants the game's asset folder "
                "or a zip of it.";
    } else {
        error = "the game's assets are not where they were installed (" + roots.front() +
                (roots.size() > 1 ? " or " + roots.back() : "") + "); --assets names their folder.";
    }
    return "";
}

std::string BinaryDir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // A successful absolute() clears ec, so only a failure of both ways, or a null argv0, gives
    // the empty result that drops the beside-the-binary candidate.
    if (ec && argv0) exe = std::filesystem::absolute(argv0, ec);
    return ec ? std::string() : exe.parent_path().string();
}
