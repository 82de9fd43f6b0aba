// Store writes per second against the same work done straight through SQLite
// (a prepared upsert committed on its own, WAL, synchronous=NORMAL): every
// iteration writes one key through the store and the same key straight, so a
// disk or machine that slows down midway slows both alike. "ratio" is store
// rate / reference rate: 1.0 means no overhead. Reads are measured too, because
// the game reads the sound switch every collision.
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
    RawWriter raw((dir.path / "raw.db").string());
    using Clock = std::chrono::steady_clock;
    double ours = 0.0, reference = 0.0;
    int i = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(store.setIntegerForKey(keyOf(i), i));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(raw.write(keyOf(i), i));
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        ours += a;
        reference += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    // Same number of writes on both sides: the rate ratio is the time ratio inverted.
    state.counters["ratio"] = ours > 0.0 ? reference / ours : 0.0;
    state.counters["raw_us"] = benchmark::Counter(reference * 1e6, benchmark::Counter::kAvgIterations);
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
    const std::string key = "key_sound";

    // Blocks of reads, turn about, so both sides see the same machine; a single
    // read is too short to time on its own.
    constexpr int kBlock = 1000;
    using Clock = std::chrono::steady_clock;
    double ours = 0.0, reference = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) benchmark::DoNotOptimize(store.getBoolForKey(key, true));
        const auto t1 = Clock::now();
        for (int i = 0; i < kBlock; ++i) benchmark::DoNotOptimize(plain.find(key)->second);
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        ours += a;
        reference += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.counters["ratio"] = ours > 0.0 ? reference / ours : 0.0;
}

}  // namespace

BENCHMARK(BM_RawSqliteWrite);
BENCHMARK(BM_StoreWrite)->UseManualTime();
BENCHMARK(BM_StoreRead)->UseManualTime();
BENCHMARK_MAIN();
