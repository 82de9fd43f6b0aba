// Writes an increasing counter round-robin to many keys and prints "key value"
// for each write after the store acknowledged it. Runs until it is killed.
// Usage: store_writer STORE_PATH KEY_COUNT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/storage/KeyValueStore.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: store_writer STORE_PATH KEY_COUNT\n");
        return 2;
    }
    int keys = std::atoi(argv[2]);
    if (keys < 1) keys = 1;
    pf::KeyValueStore store;
    if (!store.open(argv[1])) return 1;
    for (int i = 1; i < 100000000; ++i) {
        std::string key = "counter" + std::to_string(i % keys);
        if (!store.setIntegerForKey(key, i)) return 1;
        std::printf("%s %d\n", key.c_str(), i);
        std::fflush(stdout);
    }
    return 0;
}
