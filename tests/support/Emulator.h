#pragma once
// A cross build's tests run under an emulator (CMAKE_CROSSCOMPILING_EMULATOR,
// qemu-aarch64 for arm64). The programs a test starts are of the same CPU, so
// they go through the emulator too: the machine may have no binfmt handler.
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace test {

/// The emulator's command words, empty in a native build: what goes before a program.
inline std::vector<std::string> EmulatorWords() {
    std::vector<std::string> words;
    std::string word;
    for (const char* c = BF_CROSS_EMULATOR;; ++c) {
        if (*c == ';' || *c == '\0') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*c == '\0') break;
        } else {
            word += *c;
        }
    }
    return words;
}

/// The same words for a shell command, each quoted and followed by a space.
inline std::string EmulatorPrefix() {
    std::string prefix;
    for (const std::string& w : EmulatorWords()) prefix += "'" + w + "' ";
    return prefix;
}

/// posix_spawn of argv (argv[0] the program's path), through the emulator when there is one.
inline int Spawn(pid_t* pid, const std::vector<std::string>& argv,
                 const posix_spawn_file_actions_t* actions) {
    std::vector<std::string> all = EmulatorWords();
    all.insert(all.end(), argv.begin(), argv.end());
    std::vector<char*> words;
    for (std::string& w : all) words.push_back(w.data());
    words.push_back(nullptr);
    return posix_spawn(pid, all.front().c_str(), actions, nullptr, words.data(), environ);
}

}  // namespace test
