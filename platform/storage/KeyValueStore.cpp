#include "platform/storage/KeyValueStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/core/Clock.h"

namespace pf {
namespace {

std::string g_defaultDir;  // empty = the XDG location

KeyValueStore& instanceObject() {
    static KeyValueStore instance;
    return instance;
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// -1 when there is no such file.
long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// The reason goes into a one-line message.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Errors that say nothing about the file itself: another process holds it,
// the disk is full, or the file or its log may not be opened by this user.
// Moving the file aside for these would hide good data.
bool fileIsAtFault(int rc) {
    switch (rc) {
        case SQLITE_IOERR_ACCESS:
        case SQLITE_IOERR_LOCK:
        case SQLITE_IOERR_RDLOCK:
        case SQLITE_IOERR_CHECKRESERVEDLOCK:
        case SQLITE_IOERR_SHMOPEN:
        case SQLITE_IOERR_SHMSIZE:
        case SQLITE_IOERR_SHMLOCK:
        case SQLITE_IOERR_SHMMAP:
        case SQLITE_IOERR_NOMEM:
            return false;
        default:
            break;
    }
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_INTERRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return false;
        default:
            return true;
    }
}

// Why this user may not read or write the file or its log or index, empty when
// it may. SQLite would only say "unable to open database file", or open the
// file and fail at the first write.
std::string accessProblem(const std::string& path) {
    const struct {
        const char* suffix;
        const char* what;
    } parts[] = {{"", "the file"}, {"-wal", "its log"}, {"-shm", "its index"}};
    for (const auto& part : parts) {
        const std::string name = path + part.suffix;
        if (!pathExists(name)) continue;
        const char* verb = nullptr;
        if (::access(name.c_str(), R_OK) != 0)
            verb = "opened";
        else if (::access(name.c_str(), W_OK) != 0)
            verb = "written";
        if (!verb) continue;
        const int err = errno;
        return std::string(part.what) + " " + std::filesystem::path(name).filename().string() +
               " cannot be " + verb + " (" + std::strerror(err) + ")";
    }
    return "";
}

bool copyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    return std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
}

int toInt(float f, int fallback) {
    if (std::isnan(f)) return fallback;
    if (f >= 2147483648.f) return std::numeric_limits<int>::max();
    if (f < -2147483648.f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

int32_t clampToInt32(sqlite3_int64 v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Renames path and its -wal/-shm companions to a free "<path>.corrupt-<epoch>" name.
// The companions go first: a stale WAL left behind would be replayed into the new file.
std::string moveAside(const std::string& path) {
    const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(Clock::now()));
    std::string aside = base;
    for (int n = 2; pathExists(aside) || pathExists(aside + "-wal") || pathExists(aside + "-shm"); ++n)
        aside = base + "-" + std::to_string(n);

    const char* suffixes[] = {"-wal", "-shm"};
    bool moved[2] = {false, false};
    for (int k = 0; k < 2; ++k) {
        std::string from = path + suffixes[k];
        if (!pathExists(from)) continue;
        if (std::rename(from.c_str(), (aside + suffixes[k]).c_str()) != 0) {
            for (int j = 0; j < k; ++j)
                if (moved[j]) std::rename((aside + suffixes[j]).c_str(), (path + suffixes[j]).c_str());
            return "";
        }
        moved[k] = true;
    }
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        for (int k = 0; k < 2; ++k)
            if (moved[k]) std::rename((aside + suffixes[k]).c_str(), (path + suffixes[k]).c_str());
        return "";
    }
    return aside;
}

}  // namespace

KeyValueStore::~KeyValueStore() {
    close();
}

KeyValueStore& KeyValueStore::getInstance() {
    KeyValueStore& s = instanceObject();
    // An empty path means never opened (or closed): open now. A failed open keeps
    // its path and is not retried on every read.
    if (s.path_.empty()) s.open(getDefaultDirectory() + "/" + kFileName);
    return s;
}

void KeyValueStore::setDefaultDirectory(const std::string& dir) {
    g_defaultDir = dir;
    KeyValueStore& s = instanceObject();
    if (!s.path_.empty() && s.path_ != getDefaultDirectory() + "/" + kFileName) s.close();
}

std::string KeyValueStore::getDefaultDirectory() {
    if (!g_defaultDir.empty()) return g_defaultDir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/brickfield";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/brickfield";
    // No usable HOME (a service, env -i): the account's home, never a folder in
    // whatever the current directory happens to be.
    if (const passwd* account = getpwuid(getuid()))
        if (account->pw_dir && account->pw_dir[0] == '/')
            return std::string(account->pw_dir) + "/.local/share/brickfield";
    return "brickfield";
}

bool KeyValueStore::open(const std::string& path) {
    close();
    path_ = path;
    movedAside_.clear();
    writeFailing_ = false;
    heldElsewhere_ = false;

    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    // Two writers would each cache and write absolute values, so one's progress
    // would silently undo the other's: the second reads and writes nothing.
    if (takeLock(path + "-lock") == 0) {
        heldElsewhere_ = true;
        loadReadOnly(path);
        return false;
    }

    std::string error;
    bool unreadable = false;
    if (openFile(path, error, unreadable)) return true;
    closeDb();

    if (unreadable && pathExists(path)) {
        std::string aside = moveAside(path);
        if (!aside.empty()) {
            movedAside_ = aside;
            std::fprintf(stderr,
                         "Save file %s could not be read (%s): moved it to %s and started with defaults.\n",
                         path.c_str(), oneLine(error).c_str(), aside.c_str());
            if (openFile(path, error, unreadable)) return true;
            closeDb();
        }
    }
    // A good file in a place that cannot be written (a read-only folder or file):
    // the player's progress is still read, and kept in memory for this run.
    if (pathExists(path)) loadReadOnly(path);
    std::fprintf(stderr, "Save file %s could not be opened (%s): progress is kept for this run only.\n",
                 path.c_str(), oneLine(error).c_str());
    return false;
}

int KeyValueStore::takeLock(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);  // a read-only folder
    if (fd < 0) return -1;  // nothing can be written here either
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? 0 : -1;
    }
    lockFd_ = fd;
    return 1;
}

bool KeyValueStore::loadCopy(const std::string& path) {
    // The file and whatever of its log can be read, in a folder of our own where
    // SQLite may make its index: for an index or folder this user cannot write.
    std::string dir = (std::filesystem::temp_directory_path() / "brickfield-save-XXXXXX").string();
    if (!mkdtemp(dir.data())) return false;
    const std::string copy = dir + "/" + kFileName;
    bool ok = copyFile(path, copy);
    if (ok && pathExists(path + "-wal") && ::access((path + "-wal").c_str(), R_OK) == 0)
        ok = copyFile(path + "-wal", copy + "-wal");
    int rc = SQLITE_CANTOPEN;
    if (ok) {
        rc = loadChecked(copy, SQLITE_OPEN_READWRITE);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (rc != SQLITE_OK) values_.clear();
    return rc == SQLITE_OK;
}

int KeyValueStore::loadChecked(const std::string& name, int flags) {
    values_.clear();
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) rc = queryText("PRAGMA quick_check", verdict);
    if (rc == SQLITE_OK && verdict == "ok")
        rc = loadAll();
    else if (rc == SQLITE_OK)
        rc = SQLITE_CORRUPT;
    closeDb();
    return rc;
}

bool KeyValueStore::loadReadOnly(const std::string& path) {
    // Plain read-only first, which sees a log left by a killed run; then a copy,
    // for a log index this user may not open; then as an immutable file, for a
    // folder where SQLite cannot even make its -shm index.
    std::string uri = "file:";
    for (char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    const std::string attempts[] = {path, uri};
    for (const std::string& name : attempts) {
        const int rc = loadChecked(name, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        if (rc == SQLITE_OK) return true;
        // A file another copy of the game holds is read by neither way: the
        // immutable read would miss what that copy keeps in its log.
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) break;
        if (name == path && loadCopy(path)) return true;
    }
    values_.clear();
    return false;
}

bool KeyValueStore::openFile(const std::string& path, std::string& error, bool& unreadable) {
    values_.clear();
    unreadable = false;
    auto fail = [&](int rc, const std::string& what) {
        error = what.empty() ? (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)) : what;
        unreadable = fileIsAtFault(rc);
        return false;
    };

    // A permission, not damage: the file stays where it is and is only read.
    const std::string blocked = accessProblem(path);
    if (!blocked.empty()) return fail(SQLITE_READONLY, blocked);
    // SQLite deletes a log that sits next to an empty file; that log may hold the only copy.
    if (fileSize(path) == 0 && fileSize(path + "-wal") > 0)
        return fail(SQLITE_CORRUPT, "the file is empty but its log is not");

    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "");
    // Until the file is known to be good, closing must not checkpoint: that would
    // rewrite a damaged file and delete its log before we move both aside.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 1000);  // a second copy of the game writing the same file

    // Everything up to the load only reads: a file that turns out not to be ours
    // is moved aside exactly as it was found.
    std::string verdict;
    rc = queryText("PRAGMA quick_check", verdict);  // a damaged page may not show until it is read
    if (rc != SQLITE_OK) return fail(rc, "");
    if (verdict != "ok") return fail(SQLITE_CORRUPT, "damaged: " + verdict.substr(0, verdict.find('\n')));

    std::string tables;
    rc = queryText("SELECT group_concat(name, ' ') FROM sqlite_master WHERE type = 'table'", tables);
    if (rc != SQLITE_OK) return fail(rc, "");
    const bool hasKv = (" " + tables + " ").find(" kv ") != std::string::npos;
    if (!hasKv && !tables.empty()) return fail(SQLITE_NOTADB, "it holds another program's tables: " + tables);
    const char* upsert =
        "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    // SQLite opens a file it may not write read-only, and says so only at the first write.
    if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "it cannot be written here");
    if (hasKv) {
        rc = loadAll();
        if (rc != SQLITE_OK) return fail(rc, "");
        rc = sqlite3_prepare_v3(db_, upsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "");  // a "kv" table of another shape
    }

    // In WAL mode a commit is in the log when step() returns, so killing the process
    // afterwards loses nothing; NORMAL skips the fsync, which only a power cut needs.
    rc = sqlite3_exec(db_,
                      "PRAGMA journal_mode=WAL;"
                      "PRAGMA synchronous=NORMAL;"
                      "CREATE TABLE IF NOT EXISTS kv("
                      "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "");
    if (!upsert_) {
        rc = sqlite3_prepare_v3(db_, upsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "");
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

int KeyValueStore::queryText(const char* sql, std::string& out) {
    out.clear();
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &q, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(q);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(q, 0);
        if (t) out = reinterpret_cast<const char*>(t);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(q);
    return rc;
}

int KeyValueStore::loadAll() {
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &q, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        const unsigned char* t = sqlite3_column_text(q, 1);
        if (!k || !t) continue;
        std::string key(k, static_cast<size_t>(sqlite3_column_bytes(q, 0)));
        Value v;
        switch (t[0]) {
            case 'b':
                v.kind = Kind::Bool;
                v.i = sqlite3_column_int64(q, 2) != 0;
                break;
            case 'i':
                v.kind = Kind::Int;
                v.i = clampToInt32(sqlite3_column_int64(q, 2));
                break;
            case 'f':
                v.kind = Kind::Float;
                // SQLite turns NaN into NULL; every other float survives the trip through double.
                v.f = sqlite3_column_type(q, 2) == SQLITE_NULL
                          ? std::numeric_limits<float>::quiet_NaN()
                          : static_cast<float>(sqlite3_column_double(q, 2));
                break;
            default:
                continue;  // a type this build does not know: leave the row alone
        }
        values_[std::move(key)] = v;
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE) {
        values_.clear();
        return rc;
    }
    return SQLITE_OK;
}

void KeyValueStore::closeDb() {
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void KeyValueStore::close() {
    closeDb();
    if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
    lockFd_ = -1;
    values_.clear();
    path_.clear();
    movedAside_.clear();
    heldElsewhere_ = false;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    return it->second.kind == Kind::Float ? it->second.f != 0.f : it->second.i != 0;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    return it->second.kind == Kind::Float ? toInt(it->second.f, defaultValue) : it->second.i;
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    return it->second.kind == Kind::Float ? it->second.f : static_cast<float>(it->second.i);
}

std::vector<KeyValueStore::Entry> KeyValueStore::entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, v] : values_) {
        Entry e;
        e.key = key;
        e.type = v.kind == Kind::Bool  ? Entry::Type::BOOL
                 : v.kind == Kind::Int ? Entry::Type::INT
                                       : Entry::Type::FLOAT;
        e.i = v.i;
        e.f = v.f;
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

bool KeyValueStore::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

bool KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    Value v;
    v.kind = Kind::Bool;
    v.i = value ? 1 : 0;
    return set(key, v);
}

bool KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    Value v;
    v.kind = Kind::Int;
    v.i = value;
    return set(key, v);
}

bool KeyValueStore::setFloatForKey(const std::string& key, float value) {
    Value v;
    v.kind = Kind::Float;
    v.f = value;
    return set(key, v);
}

bool KeyValueStore::clear() {
    values_.clear();
    if (!upsert_) return false;
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, "DELETE FROM kv", nullptr, nullptr, &error);
    if (rc != SQLITE_OK)
        std::fprintf(stderr, "Save file %s: clearing it failed (%s); it is empty for this run only.\n",
                     path_.c_str(), error ? error : sqlite3_errstr(rc));
    sqlite3_free(error);
    return rc == SQLITE_OK;
}

bool KeyValueStore::set(const std::string& key, const Value& value) {
    values_[key] = value;  // this run sees the value even if the disk refuses it
    if (!upsert_) return false;

    const char type = static_cast<char>(value.kind);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, &type, 1, SQLITE_STATIC);
    if (value.kind == Kind::Float)
        sqlite3_bind_double(upsert_, 3, static_cast<double>(value.f));
    else
        sqlite3_bind_int(upsert_, 3, value.i);
    // Autocommit: the statement is one transaction, committed when step() returns.
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc == SQLITE_DONE) {
        writeFailing_ = false;
        return true;
    }
    if (!writeFailing_)
        std::fprintf(stderr, "Save file %s: writing \"%s\" failed (%s); the value holds for this run only.\n",
                     path_.c_str(), key.c_str(), sqlite3_errmsg(db_));
    writeFailing_ = true;
    return false;
}

}  // namespace pf
