#pragma once
// The replay file: how a run started (its options, clock and save) and what
// came in at each frame (frame length, touches, keys, background), with a
// digest of the simulation after every frame and its state at the end.
// Plain text, one entry a line; docs/formats.md describes it.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Events.h"
#include "platform/storage/KeyValueStore.h"

namespace pf {

struct ReplayScript {
    static constexpr int kVersion = 1;

    /// Something that happened between two frames.
    struct Event {
        enum class Kind { INPUT, BACKGROUND, FOREGROUND };
        int frame = 0;  // happens before this frame (0-based) is stepped
        Kind kind = Kind::INPUT;
        InputEvent input;
    };
    struct FrameLength {
        int frame = 0;  // from this frame on, until the next entry
        float dt = 0.f;
    };
    struct Digest {
        int frame = 0;  // after this frame was stepped
        uint64_t value = 0;
    };

    std::vector<std::string> args;        // the run's options, as command-line words
    double clockStart = 0.0;              // the virtual clock at start, epoch seconds
    std::vector<std::string> assetRoots;  // where the recording run found its files
    std::vector<KeyValueStore::Entry> store;
    std::vector<FrameLength> lengths;
    std::vector<Event> events;
    std::vector<Digest> digests;
    std::vector<std::string> finalState;
    int frames = -1;  // frames the run stepped; -1 when the file has no end (the run died)
};

/// Parses a replay; on garbage returns false with a sentence naming the line.
bool parseReplay(const std::string& text, ReplayScript& out, std::string& error);

/// Reads a replay file a line at a time, so a recording of any length plays in
/// little memory: open() reads it through once, checks every line and keeps
/// what comes before and after the frames; the frames' entries are read again
/// as the replay reaches them.
class ReplayReader {
public:
    ReplayReader();
    ~ReplayReader();
    ReplayReader(const ReplayReader&) = delete;
    ReplayReader& operator=(const ReplayReader&) = delete;

    /// Checks the whole file; false with a sentence naming the file and the line at fault.
    bool open(const std::string& path, std::string& error);
    /// Options, clock, asset folders, store, end state and frame count; no timed entries.
    const ReplayScript& header() const { return header_; }
    /// Frames that carry a sum, and the last of them (-1 without any).
    int sums() const { return sums_; }
    int lastSumFrame() const { return lastSum_; }
    /// Appends to into the timed entries of the frames up to frame (and at most one
    /// of a later frame); false once the file holds no more.
    bool readUpTo(int frame, ReplayScript& into);

private:
    struct Stream;
    std::unique_ptr<Stream> stream_;
    ReplayScript header_;
    int sums_ = 0;
    int lastSum_ = -1;
};

/// Writes a replay as the run goes, so a run that dies still leaves what it did.
class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    /// The lines before the first frame.
    void header(const ReplayScript& start);
    void frameLength(int frame, float dt);
    void event(const ReplayScript::Event& event);
    void digest(int frame, uint64_t value);
    /// The end state and the frame count; closes the file.
    void finish(const std::vector<std::string>& finalState, int frames);
    /// Whether a write failed (a full disk): the file then lacks part of the run.
    bool failed() const { return !error_.empty(); }
    /// The first failure as a sentence naming the file; empty while none.
    const std::string& error() const { return error_; }

private:
    /// Notes the first failure of the stream (buffered writes fail at a flush or the close).
    void check(bool ok);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    int unflushed_ = 0;
};

}  // namespace pf
