// Store writes per second against the same work done straight through SQLite
// (a prepared upsert committed on its own, WAL, synchronous=NORMAL), measured in
// the same run. "ratio" is store rate / reference rate: 1.0 means no overhead.
// Reads are measured too, because the game reads the sound switch every collision.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/storage/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// Times writes and reads on KeyValueStore and divides each rate by that of a plainer way to do the
// same work. Write loops cycle through 64 keys, so in a fresh database the first pass inserts rows
// and later passes update them. The write reference comes from one RawWriter run whose result is
// kept for later calls, while the read reference is timed again in each call. Each database object
// is declared after its TempDir, so it is destroyed before the directory is removed.
const int kKeys = 64;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "bf-bench-store-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer; path is set only once the directory exists.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        // The error_code overload reports failures without throwing, which matters inside a
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The index wraps at kKeys: 0 and 64 both give "LoseCt_0_1_0", and 65 gives "LoseCt_0_1_1".
std::string keyOf(int i) {
    return "LoseCt_0_1_" + std::to_string(i % kKeys);
}

// Raw SQLite: the least any durable key-value write can cost here.
class RawWriter {
public:
    explicit RawWriter(const std::string& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"
                     " WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        // Preparing compiles the statement against the schema, so the table has to be created
        // first.
        sqlite3_prepare_v2(db_,
                           "INSERT INTO kv(key, type, value) VALUES(?1, 'i', ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &stmt_, nullptr);
    }
    ~RawWriter() {
        // The statement goes before the connection: sqlite3_close refuses to close while a
        // prepared statement is still open.
        sqlite3_finalize(stmt_);
        sqlite3_close(db_);
    }
    bool write(const std::string& key, int value) {
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so key must stay alive
        // until the step has run; the caller's temporary lasts through the whole call.
        sqlite3_bind_text(stmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt_, 2, value);
        int rc = sqlite3_step(stmt_);
        // Without the reset the statement could not be bound again for the next write.
        sqlite3_reset(stmt_);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// Writes per second of the raw reference, measured once per run.
double referenceWritesPerSecond() {
    // The static initialiser runs the 20000 writes on the first call only; later calls return the
    // stored rate.
    static const double rate = [] {
        TempDir dir;
        RawWriter raw((dir.path / "raw.db").string());
        const int n = 20000;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) raw.write(keyOf(i), i);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return n / s;
    }();
    return rate;
}

void BM_RawSqliteWrite(benchmark::State& state) {
    TempDir dir;
    RawWriter raw((dir.path / "raw.db").string());
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw.write(keyOf(i), i));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StoreWrite(benchmark::State& state) {
    TempDir dir;
    pf::KeyValueStore store;
    store.open((dir.path / "brickfield.db").string());
    int i = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.setIntegerForKey(keyOf(i), i));
        ++i;
    }
    // The elapsed time is taken before referenceWritesPerSecond is called, so a first reference
    // run does not count towards the store's time.
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetItemsProcessed(state.iterations());
    state.counters["ratio"] = (static_cast<double>(state.iterations()) / s) / referenceWritesPerSecond();
}

// Reads are served from memory; the reference is a bare hash-map lookup.
void BM_StoreRead(benchmark::State& state) {
    TempDir dir;
    pf::KeyValueStore store;
    store.open((dir.path / "brickfield.db").string());
    std::unordered_map<std::string, int> plain;
    for (int i = 0; i < kKeys; ++i) {
        store.setIntegerForKey(keyOf(i), i);
        plain[keyOf(i)] = i;
    }
    store.setBoolForKey("key_sound", true);
    plain["key_sound"] = 1;
    // The key is built once, so neither timed loop pays for constructing a string.
    const std::string key = "key_sound";

    const int n = 1000000;
    auto r0 = std::chrono::steady_clock::now();
    // DoNotOptimize keeps the compiler from dropping lookups whose results are otherwise unused.
    for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(plain.find(key)->second);
    double refRate = n / std::chrono::duration<double>(std::chrono::steady_clock::now() - r0).count();

    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(store.getBoolForKey(key, true));
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetItemsProcessed(state.iterations());
    state.counters["ratio"] = (static_cast<double>(state.iterations()) / s) / refRate;
}

}  // namespace

BENCHMARK(BM_RawSqliteWrite);
BENCHMARK(BM_StoreWrite);
BENCHMARK(BM_StoreRead);
BENCHMARK_MAIN();
