#pragma once
// The player's saved values: bool, int and float by key, in one SQLite file.
// Every set is its own committed transaction (WAL), so a killed process loses
// no write that returned; reads come from an in-memory copy, because the game
// reads some keys on hot paths (the sound switch on every collision).
// A file that cannot be read is moved aside, never deleted. One process at a
// time writes a file: an open takes the lock file beside it ("-lock"), and a
// second process finds it held. Main thread only.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pf {

class KeyValueStore {
public:
    /// File name of the process-wide store inside its directory.
    static constexpr const char* kFileName = "brickfield.db";

    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The process-wide store, opened on first use in the default directory.
    static KeyValueStore& getInstance();
    /// Where getInstance() keeps its file; call once at start. Changing it closes the
    /// open instance, and the next getInstance() opens the file in the new place.
    static void setDefaultDirectory(const std::string& dir);
    /// The directory set above, else $XDG_DATA_HOME/brickfield or ~/.local/share/brickfield
    /// (the home from HOME, or from the password database where HOME is unset or relative).
    static std::string getDefaultDirectory();

    /// Opens (creating folder and file as needed) the store at path. A file that is not
    /// a readable store is moved aside and a fresh one started, with one line on stderr.
    /// False when the file cannot be written (one line on stderr): its values are then
    /// still read if it is readable, and every change is kept for this run only.
    bool open(const std::string& path);
    /// Closes the file; reads then return their defaults until the next open.
    void close();
    /// Whether writes reach a file.
    bool isOpen() const { return db_ != nullptr; }
    /// The path given to the last open, empty after close().
    const std::string& getPath() const { return path_; }
    /// Where the last open moved an unreadable file, empty if it moved nothing.
    const std::string& getMovedAsidePath() const { return movedAside_; }
    /// Whether the last open found the file held by another process (another copy
    /// of the game on the same folder). Its values were then read, nothing is
    /// written, and nothing was said: the caller decides whether to go on.
    bool isHeldElsewhere() const { return heldElsewhere_; }

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    /// Reads back exactly the bits that were set.
    float getFloatForKey(const std::string& key, float defaultValue = 0.f) const;
    bool hasKey(const std::string& key) const;

    /// Each set is committed before it returns; true when the value reached the file.
    /// On a write error the value still holds for this run and the game goes on.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setFloatForKey(const std::string& key, float value);
    /// Removes every value in one committed transaction; the file stays open and
    /// reads give their defaults, as for a new save. True when the file took it.
    bool clear();

    /// One stored value, as set (a recording keeps the save its round started from).
    struct Entry {
        enum class Type { BOOL, INT, FLOAT };
        std::string key;
        Type type = Type::INT;
        int32_t i = 0;  // bool and int
        float f = 0.f;
    };
    /// Every value, sorted by key.
    std::vector<Entry> entries() const;

private:
    enum class Kind : char { Bool = 'b', Int = 'i', Float = 'f' };
    struct Value {
        Kind kind = Kind::Int;
        int32_t i = 0;
        float f = 0.f;
    };

    bool openFile(const std::string& path, std::string& error, bool& unreadable);
    int queryText(const char* sql, std::string& out);     // first column of the first row; SQLite result code
    int loadAll();                                        // SQLite result code
    bool loadReadOnly(const std::string& path);           // reads the values without any write
    bool loadCopy(const std::string& path);               // reads a copy made in a folder of our own
    int loadChecked(const std::string& name, int flags);  // opens, checks and reads name, then closes it
    int takeLock(const std::string& path);                // 1 taken, 0 held elsewhere, -1 no lock possible
    void closeDb();
    bool set(const std::string& key, const Value& value);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string path_;
    std::string movedAside_;
    bool writeFailing_ = false;  // report a failing disk once, not on every write
    bool heldElsewhere_ = false;
    int lockFd_ = -1;
    std::unordered_map<std::string, Value> values_;
};

}  // namespace pf
