/*
 * Reads and writes recorded runs as plain text, one entry a line: a magic line with the version,
 * then the setup, then entries stamped with a frame number, the end state and an end line. A
 * single Parser checks each line and appends to a ReplayScript; parseReplay feeds it a text held
 * in memory, while ReplayReader streams a file through it so that long runs don't have to fit in
 * memory. ReplayReader::open goes through the whole file once, and readUpTo then hands out the
 * timed entries in step with the game. ReplayWriter prints the same words, so a change to an entry
 * has to be made in both the writer and the Parser.
 */
#include "platform/app/ReplayFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/input/KeyNames.h"

namespace pf {
namespace {

constexpr const char* kMagic = "brickfield-replay";
constexpr long kMaxFrame = 100000000;  // over three years at 60 frames a second
constexpr std::streamoff kMaxFileBytes = 512ll << 20;
// Far beyond any run: a window that stalls still coalesces its input into a few
// events a frame, and the end state names at most every brick and ball.
constexpr int kMaxEventsPerFrame = 10000;
constexpr size_t kMaxFinalLines = 65536;
constexpr int kFlushEvery = 60;  // frames: a run that dies loses at most a second

// These words are what Parser::touch and Parser::key compare against, so a word changed here makes
// new recordings unreadable until it is changed there too.
const char* PhaseOf(InputEvent::Kind kind) {
    switch (kind) {
        case InputEvent::Kind::TOUCH_BEGAN:
            return "began";
        case InputEvent::Kind::TOUCH_MOVED:
            return "moved";
        case InputEvent::Kind::TOUCH_ENDED:
            return "ended";
        case InputEvent::Kind::TOUCH_CANCELLED:
            return "cancelled";
        case InputEvent::Kind::KEY_PRESSED:
            return "pressed";
        case InputEvent::Kind::KEY_RELEASED:
            return "released";
        case InputEvent::Kind::SCROLL:
            return "scroll";
    }
    return "began";
}

// Texts (keys, paths, options) go in one word: '%', blanks and control
// characters as %XX.
std::string Encode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (c <= 0x20 || c == '%' || c == 0x7f) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes Encode: "%25" gives 2 * 16 + 5 = 37, the percent sign. An escape cut short at the end of
// the word, or one with a character that is no hex digit, fails the whole word, and out then holds
// only the part before it.
bool Decode(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return false;
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// errno is cleared first and tested afterwards because strtol answers a number too large for a
// long with the nearest limit. Where long has 32 bits, that limit lies inside the range the
// store's integers allow and would pass as a real value.
bool ParseLong(const std::string& s, long lo, long hi, long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Here limit bounds the size on both sides of zero, so callers that want no negative numbers test
// for that themselves. strtod also reads "inf" and "nan" and turns an overflow into infinity; the
// isfinite test refuses them all.
bool ParseDouble(const std::string& s, double limit, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v) || std::fabs(v) > limit) return false;
    out = v;
    return true;
}

// One line cut into words; the parse functions below read them in order.
class Line {
public:
    explicit Line(const std::string& text) {
        std::istringstream in(text);
        std::string w;
        while (in >> w) words_.push_back(w);
    }
    size_t size() const { return words_.size(); }
    const std::string& operator[](size_t i) const { return words_[i]; }

private:
    std::vector<std::string> words_;
};

// Keeps the state that spans lines: whether the magic line was seen, the latest frame, and the
// counts behind the limits. It appends to out_ and doesn't read the lists back, so a caller may
// empty them between lines, as ReplayReader does. It holds references, so the script and the error
// text must outlive it.
class Parser {
public:
    Parser(ReplayScript& out, std::string& error) : out_(out), error_(error) {}
    /// The frame of the latest timed entry.
    int lastFrame() const { return lastFrame_; }

    // Handles one line without its line end; number is used only in messages. Blank lines and
    // lines starting with '#' are skipped anywhere, even before the magic line and after the end
    // line. After a false return, error_ holds the reason and parsing should stop.
    bool line(int number, const std::string& text) {
        number_ = number;
        const Line w(text);
        if (w.size() == 0 || w[0][0] == '#') return true;
        if (!sawMagic_) {
            if (w[0] != kMagic || w.size() != 2) return fail("this is not a brickfield replay");
            long version = 0;
            if (!ParseLong(w[1], 0, 1000000, version))
                return fail("the version '" + w[1] + "' is not a number");
            if (version != ReplayScript::kVersion)
                return fail("the replay is of version " + w[1] + "; this build plays version " +
                            std::to_string(ReplayScript::kVersion));
            sawMagic_ = true;
            return true;
        }
        // A frame count below zero means that no end line has been read yet, so out_.frames
        // doubles as the flag that closes the script.
        if (out_.frames >= 0) return fail("nothing may follow the end line");
        const std::string& kind = w[0];
        if (kind == "arg") return text1(w, out_.args, "an option word");
        if (kind == "asset") return text1(w, out_.assetRoots, "a folder or a zip");
        if (kind == "clock") return clock(w);
        if (kind == "store") return store(w);
        if (kind == "dt") return frameLength(w);
        if (kind == "touch") return touch(w);
        if (kind == "key") return key(w);
        if (kind == "scroll") return scroll(w);
        if (kind == "app") return app(w);
        if (kind == "sum") return digest(w);
        if (kind == "final") {
            if (++finals_ > kMaxFinalLines)
                return fail("the end state runs past " + std::to_string(kMaxFinalLines) + " lines");
            // The rest of the line, as written.
            const size_t at = text.find("final") + 5;
            out_.finalState.push_back(at < text.size() ? text.substr(at + 1) : std::string());
            return true;
        }
        if (kind == "end") {
            long frames = 0;
            if (w.size() != 2 || !ParseLong(w[1], 0, kMaxFrame, frames))
                return fail("the end line wants a frame count");
            // An end on the latest frame itself is fine: after an entry of frame 120, "end 120"
            // passes and "end 119" fails.
            if (frames < lastFrame_) return fail("the end comes before frame " + std::to_string(lastFrame_));
            out_.frames = static_cast<int>(frames);
            return true;
        }
        return fail("unknown entry '" + kind + "'");
    }

    // Call it after the last line. Only the magic line is required; a missing end line is
    // accepted, which lets the recording of a run that died be played, with the frame count left
    // unset.
    bool finish() {
        if (!sawMagic_) return fail("this is not a brickfield replay (the file is empty)");
        return true;
    }

private:
    bool fail(const std::string& why) {
        error_ = "line " + std::to_string(number_) + ": " + why + ".";
        return false;
    }

    bool text1(const Line& w, std::vector<std::string>& into, const char* what) {
        std::string value;
        if (w.size() != 2 || !Decode(w[1], value)) return fail(std::string(w[0]) + " wants " + what);
        into.push_back(value);
        return true;
    }

    bool clock(const Line& w) {
        if (w.size() != 2 || !ParseDouble(w[1], 1e12, out_.clockStart) || out_.clockStart < 0.0)
            return fail("the clock wants epoch seconds");
        return true;
    }

    // The line reads type, value, key, as in "store i -5 name". The letter and the value are
    // tested together, so an unknown type and a value outside its type's range end in the same
    // message. Nothing is added to the script unless the whole line is good.
    bool store(const Line& w) {
        KeyValueStore::Entry e;
        if (w.size() != 4 || !Decode(w[3], e.key) || e.key.empty())
            return fail("a store entry wants a type, a value and a key");
        long i = 0;
        double f = 0.0;
        if (w[1] == "b" && ParseLong(w[2], 0, 1, i)) {
            e.type = KeyValueStore::Entry::Type::BOOL;
            e.i = static_cast<int32_t>(i);
        } else if (w[1] == "i" && ParseLong(w[2], INT32_MIN, INT32_MAX, i)) {
            e.type = KeyValueStore::Entry::Type::INT;
            e.i = static_cast<int32_t>(i);
        } else if (w[1] == "f" && ParseDouble(w[2], 3.5e38, f)) {
            e.type = KeyValueStore::Entry::Type::FLOAT;
            e.f = static_cast<float>(f);
        } else {
            return fail("the store value '" + w[2] + "' does not fit the type '" + w[1] + "'");
        }
        out_.store.push_back(std::move(e));
        return true;
    }

    // The frame number every timed entry starts with; entries never go back in time.
    bool frameOf(const Line& w, int& frame) {
        long f = 0;
        if (w.size() < 2 || !ParseLong(w[1], 0, kMaxFrame, f))
            return fail(w[0] + " wants a frame number first");
        if (f < lastFrame_) return fail("frame " + w[1] + " comes after frame " + std::to_string(lastFrame_));
        if (f != lastFrame_) eventsInFrame_ = 0;
        lastFrame_ = static_cast<int>(f);
        frame = lastFrame_;
        return true;
    }

    // With the limit at 10000, the 10000th counted event of a frame still passes and the next one
    // fails.
    bool countEvent() {
        if (++eventsInFrame_ <= kMaxEventsPerFrame) return true;
        return fail("frame " + std::to_string(lastFrame_) + " has more than " +
                    std::to_string(kMaxEventsPerFrame) + " events");
    }

    bool frameLength(const Line& w) {
        ReplayScript::FrameLength l;
        double dt = 0.0;
        if (!frameOf(w, l.frame)) return false;
        // The length may be missing altogether, so the message looks at the word count before it
        // quotes the word.
        if (w.size() != 3 || !ParseDouble(w[2], 10.0, dt) || dt < 0.0)
            return fail("a frame lasts from 0 to 10 seconds, not '" + (w.size() > 2 ? w[2] : std::string()) +
                        "'");
        l.dt = static_cast<float>(dt);
        out_.lengths.push_back(l);
        return true;
    }

    bool touch(const Line& w) {
        ReplayScript::Event e;
        if (!frameOf(w, e.frame)) return false;
        if (w.size() < 4) return fail("a touch wants a phase and an id");
        InputEvent& in = e.input;
        if (w[2] == "began")
            in.kind = InputEvent::Kind::TOUCH_BEGAN;
        else if (w[2] == "moved")
            in.kind = InputEvent::Kind::TOUCH_MOVED;
        else if (w[2] == "ended")
            in.kind = InputEvent::Kind::TOUCH_ENDED;
        else if (w[2] == "cancelled")
            in.kind = InputEvent::Kind::TOUCH_CANCELLED;
        else
            return fail("unknown touch phase '" + w[2] + "'");
        long id = 0;
        if (!ParseLong(w[3], 0, 1000, id)) return fail("a touch id runs from 0 to 1000");
        in.id = static_cast<int>(id);
        // A cancelled touch is exactly four words long, and the other phases need two more for the
        // position. ReplayWriter::event leaves the position out in the same case.
        if (in.kind == InputEvent::Kind::TOUCH_CANCELLED) {
            if (w.size() != 4) return fail("a cancelled touch has no position");
        } else {
            double x = 0.0, y = 0.0;
            if (w.size() != 6 || !ParseDouble(w[4], 1e7, x) || !ParseDouble(w[5], 1e7, y))
                return fail("a touch wants a position x y");
            in.location = Vec2(static_cast<float>(x), static_cast<float>(y));
        }
        if (!countEvent()) return false;
        out_.events.push_back(e);
        return true;
    }

    bool key(const Line& w) {
        ReplayScript::Event e;
        if (!frameOf(w, e.frame)) return false;
        if (w.size() != 4) return fail("a key wants pressed or released and a key name");
        if (w[2] == "pressed")
            e.input.kind = InputEvent::Kind::KEY_PRESSED;
        else if (w[2] == "released")
            e.input.kind = InputEvent::Kind::KEY_RELEASED;
        else
            return fail("a key is pressed or released, not '" + w[2] + "'");
        if (!keyFromName(w[3], e.input.key)) return fail("unknown key '" + w[3] + "'");
        if (!countEvent()) return false;
        out_.events.push_back(e);
        return true;
    }

    bool scroll(const Line& w) {
        ReplayScript::Event e;
        if (!frameOf(w, e.frame)) return false;
        double x = 0.0, y = 0.0, dx = 0.0, dy = 0.0;
        if (w.size() != 6 || !ParseDouble(w[2], 1e7, x) || !ParseDouble(w[3], 1e7, y) ||
            !ParseDouble(w[4], 1e7, dx) || !ParseDouble(w[5], 1e7, dy))
            return fail("a scroll wants a position x y and a drag dx dy");
        e.input.kind = InputEvent::Kind::SCROLL;
        e.input.location = Vec2(static_cast<float>(x), static_cast<float>(y));
        e.input.drag = Vec2(static_cast<float>(dx), static_cast<float>(dy));
        out_.events.push_back(e);
        return true;
    }

    bool app(const Line& w) {
        ReplayScript::Event e;
        if (!frameOf(w, e.frame)) return false;
        if (w.size() == 3 && w[2] == "background")
            e.kind = ReplayScript::Event::Kind::BACKGROUND;
        else if (w.size() == 3 && w[2] == "foreground")
            e.kind = ReplayScript::Event::Kind::FOREGROUND;
        else
            return fail("the app goes to the background or the foreground");
        if (!countEvent()) return false;
        out_.events.push_back(e);
        return true;
    }

    // Frames never go back, so comparing with the last sum alone is enough to find a second one
    // for the same frame. lastDigest_ starts at -1 so that a sum for frame 0 is accepted.
    bool digest(const Line& w) {
        ReplayScript::Digest d;
        if (!frameOf(w, d.frame)) return false;
        if (d.frame == lastDigest_) return fail("frame " + w[1] + " has two sums");
        if (w.size() != 3 || w[2].size() > 16 || w[2].empty()) return fail("a sum wants up to 16 hex digits");
        uint64_t v = 0;
        for (char c : w[2]) {
            const int h = HexDigit(c);
            if (h < 0) return fail("a sum wants up to 16 hex digits");
            // Each digit shifts the value by four bits, so "1f" gives 1 * 16 + 15 = 31. Sixteen
            // digits fill the 64 bits exactly, and the length test above keeps the first ones from
            // being pushed out.
            v = v * 16 + static_cast<uint64_t>(h);
        }
        d.value = v;
        lastDigest_ = d.frame;
        out_.digests.push_back(d);
        return true;
    }

    ReplayScript& out_;
    std::string& error_;
    int number_ = 0;
    int lastFrame_ = 0;
    int lastDigest_ = -1;
    int eventsInFrame_ = 0;
    size_t finals_ = 0;
    bool sawMagic_ = false;
};

// A line of at most this many bytes; a longer one is no line of a replay.
constexpr size_t kMaxLineBytes = 64 * 1024;

// The next line of in without its end, read through buf (kMaxLineBytes + 2
// bytes); false at the end of the file, or with tooLong on a line that long.
bool NextLine(std::istream& in, std::vector<char>& buf, std::string& line, bool& tooLong) {
    tooLong = false;
    line.clear();
    if (!in.good()) return false;
    // getline stores at most the buffer's size less one for the terminator, 65537 bytes here: a
    // full line of 65536 and a carriage return, which the caller strips. A longer line sets the
    // fail bit without the end-of-file bit, and that is how it is told from the end of the file.
    in.getline(buf.data(), static_cast<std::streamsize>(buf.size()));
    const std::streamsize n = in.gcount();
    if (in.fail() && !in.eof()) {
        tooLong = n > 0;
        return false;
    }
    // Nothing was read, so the file ended right after the last newline. An empty line in the
    // middle counts its newline, gives n = 1 and goes on as an empty text. Copying by count and
    // not up to a terminator keeps zero bytes in the line, where the callers look for them.
    if (n == 0) return false;
    // gcount counts the newline when there was one.
    line.assign(buf.data(), static_cast<size_t>(in.eof() ? n : n - 1));
    return true;
}

// Moves the timed entries the parser put into from onto the end of to.
void MoveTimed(ReplayScript& from, ReplayScript& to) {
    to.lengths.insert(to.lengths.end(), from.lengths.begin(), from.lengths.end());
    to.events.insert(to.events.end(), from.events.begin(), from.events.end());
    to.digests.insert(to.digests.end(), from.digests.begin(), from.digests.end());
    // Without this the next call would append the same entries again.
    from.lengths.clear();
    from.events.clear();
    from.digests.clear();
}

}  // namespace

// Starts from a fresh script, since the parser only appends. If it fails, out holds what came
// before the bad line.
bool parseReplay(const std::string& text, ReplayScript& out, std::string& error) {
    out = ReplayScript();
    Parser parser(out, error);
    size_t start = 0;
    int number = 0;
    // The test is <= so that an empty text still gives one line. A text that ends in a newline
    // gives one more, empty line, which the parser skips; start then passes the size and the loop
    // ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\0') != std::string::npos) {
            error = "line " + std::to_string(number + 1) + ": the file holds binary data.";
            return false;
        }
        if (!parser.line(++number, line)) return false;
        start = end + 1;
    }
    return parser.finish();
}

// The parser refers to scratch and error in this same object, so a Stream must not be copied or
// moved; the reader keeps it behind a pointer and makes a new one for each pass.
struct ReplayReader::Stream {
    std::ifstream in;
    ReplayScript scratch;  // what the parser reads; the timed entries are moved out
    std::string error;
    Parser parser{scratch, error};
    std::vector<char> buf = std::vector<char>(kMaxLineBytes + 2);
    int number = 0;
    bool done = false;
};

// Defined here because destroying stream_ needs the full Stream, which is declared only in this
// file.
ReplayReader::ReplayReader() = default;
ReplayReader::~ReplayReader() = default;

// Makes two passes. The first parses every line, so that a mistake near the end is reported before
// the game starts, and keeps the untimed entries as the header. The second opens the file again
// with a new parser and leaves it at the start for readUpTo.
bool ReplayReader::open(const std::string& path, std::string& error) {
    header_ = ReplayScript();
    sums_ = 0;
    lastSum_ = -1;
    for (int pass = 0; pass < 2; ++pass) {
        stream_ = std::make_unique<Stream>();
        stream_->in.open(path, std::ios::binary);
        if (!stream_->in) {
            error = "cannot read the replay " + path + ": " + std::strerror(errno) + ".";
            return false;
        }
        if (pass == 1) return true;  // ready to read the frames' entries again

        stream_->in.seekg(0, std::ios::end);
        const std::streamoff size = stream_->in.tellg();
        if (size < 0 || size > kMaxFileBytes) {
            error = "the replay " + path + " is larger than any recording (over 512 MiB).";
            return false;
        }
        stream_->in.seekg(0, std::ios::beg);
        Stream& s = *stream_;
        std::string line;
        bool tooLong = false;
        while (NextLine(s.in, s.buf, line, tooLong)) {
            ++s.number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.find('\0') != std::string::npos) {
                error = path + ", line " + std::to_string(s.number) + ": the file holds binary data.";
                return false;
            }
            if (!s.parser.line(s.number, line)) {
                error = path + ", " + s.error;
                return false;
            }
            // The timed entries are counted and dropped line by line, so this pass holds at most
            // one of them however long the run was. lastSum_ stays -1 when the recording has no
            // sums.
            sums_ += static_cast<int>(s.scratch.digests.size());
            if (!s.scratch.digests.empty()) lastSum_ = s.scratch.digests.back().frame;
            s.scratch.lengths.clear();
            s.scratch.events.clear();
            s.scratch.digests.clear();
        }
        if (tooLong) {
            error = path + ", line " + std::to_string(s.number + 1) + ": the line is longer than any entry.";
            return false;
        }
        // NextLine returns false for a read error as well as for the end of the file; without this
        // test a file read only in part would pass as complete.
        if (s.in.bad()) {
            error = "cannot read the replay " + path + ".";
            return false;
        }
        if (!s.parser.finish()) {
            error = path + ", " + s.error;
            return false;
        }
        header_ = std::move(s.scratch);
    }
    return true;
}

// Appends timed entries to into until one belongs to a frame after the one asked for. That entry
// has been read already, so it is handed over too: with entries at 9, 10 and 12, readUpTo(10) also
// delivers 12, and readUpTo(11) then returns true without reading. The caller must therefore look
// at each entry's frame. False means the recording has run out, but into may still have gained
// entries in that call.
bool ReplayReader::readUpTo(int frame, ReplayScript& into) {
    if (!stream_ || stream_->done) return false;
    Stream& s = *stream_;
    std::string line;
    bool tooLong = false;
    while (s.parser.lastFrame() <= frame) {
        if (!NextLine(s.in, s.buf, line, tooLong)) {
            s.done = true;
            return false;
        }
        ++s.number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The file was checked at open; one changed since ends the replay here.
        if (line.find('\0') != std::string::npos || !s.parser.line(s.number, line)) {
            s.done = true;
            return false;
        }
        // The header's lines come by again in this pass. header_ has them already, so they are
        // dropped here and don't pile up.
        s.scratch.args.clear();
        s.scratch.assetRoots.clear();
        s.scratch.store.clear();
        s.scratch.finalState.clear();
        MoveTimed(s.scratch, into);
    }
    return true;
}

// Closes a recording that never reached finish(), which therefore has no end line.
ReplayWriter::~ReplayWriter() {
    if (file_) std::fclose(file_);
}

// Opening with "w" empties an existing file at once, before anything is recorded.
bool ReplayWriter::open(const std::string& path, std::string& error) {
    path_ = path;
    error_.clear();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno) + ".";
        return false;
    }
    return true;
}

// Keeps the first failure only, since later ones tend to follow from it. The stream's error flag
// stays set once a write has failed, so the fprintf calls needn't be tested one by one: the next
// check finds it. EIO stands in when errno names no cause.
void ReplayWriter::check(bool ok) {
    if (ok && (!file_ || !std::ferror(file_))) return;
    if (error_.empty())
        error_ = "could not write the recording " + path_ + ": " + std::strerror(errno ? errno : EIO) + ".";
}

// Has to come before all other entries, because the parser wants the magic line first. Seventeen
// significant digits bring a double back exactly, and nine do the same for a float, so a replay
// starts from the very same values.
void ReplayWriter::header(const ReplayScript& s) {
    if (!file_) return;
    std::fprintf(file_, "%s %d\n", kMagic, ReplayScript::kVersion);
    for (const std::string& a : s.args) std::fprintf(file_, "arg %s\n", Encode(a).c_str());
    std::fprintf(file_, "clock %.17g\n", s.clockStart);
    for (const std::string& r : s.assetRoots) std::fprintf(file_, "asset %s\n", Encode(r).c_str());
    for (const KeyValueStore::Entry& e : s.store) {
        const std::string key = Encode(e.key);
        switch (e.type) {
            case KeyValueStore::Entry::Type::BOOL:
                // Any value but zero is written as 1, because the parser takes only 0 or 1 for
                // this type.
                std::fprintf(file_, "store b %d %s\n", e.i != 0, key.c_str());
                break;
            case KeyValueStore::Entry::Type::INT:
                std::fprintf(file_, "store i %d %s\n", e.i, key.c_str());
                break;
            case KeyValueStore::Entry::Type::FLOAT:
                std::fprintf(file_, "store f %.9g %s\n", static_cast<double>(e.f), key.c_str());
                break;
        }
    }
}

void ReplayWriter::frameLength(int frame, float dt) {
    if (file_) std::fprintf(file_, "dt %d %.9g\n", frame, static_cast<double>(dt));
}

void ReplayWriter::event(const ReplayScript::Event& e) {
    if (!file_) return;
    if (e.kind != ReplayScript::Event::Kind::INPUT) {
        std::fprintf(file_, "app %d %s\n", e.frame,
                     e.kind == ReplayScript::Event::Kind::BACKGROUND ? "background" : "foreground");
        return;
    }
    const InputEvent& in = e.input;
    switch (in.kind) {
        case InputEvent::Kind::KEY_PRESSED:
        case InputEvent::Kind::KEY_RELEASED:
            std::fprintf(file_, "key %d %s %s\n", e.frame, PhaseOf(in.kind), keyName(in.key));
            break;
        case InputEvent::Kind::TOUCH_CANCELLED:
            std::fprintf(file_, "touch %d cancelled %d\n", e.frame, in.id);
            break;
        case InputEvent::Kind::SCROLL:
            std::fprintf(file_, "scroll %d %.9g %.9g %.9g %.9g\n", e.frame,
                         static_cast<double>(in.location.x), static_cast<double>(in.location.y),
                         static_cast<double>(in.drag.x), static_cast<double>(in.drag.y));
            break;
        // Touches that began, moved or ended share one form, with an id and a position.
        default:
            std::fprintf(file_, "touch %d %s %d %.9g %.9g\n", e.frame, PhaseOf(in.kind), in.id,
                         static_cast<double>(in.location.x), static_cast<double>(in.location.y));
            break;
    }
}

void ReplayWriter::digest(int frame, uint64_t value) {
    if (!file_) return;
    std::fprintf(file_, "sum %d %016llx\n", frame, static_cast<unsigned long long>(value));
    // Counts sums, not frames or lines. errno is cleared before the flush so that an old error
    // isn't reported as this one's cause.
    if (++unflushed_ >= kFlushEvery) {
        errno = 0;
        check(std::fflush(file_) == 0);
        unflushed_ = 0;
    }
}

// Writes the end state and the end line, then closes the file. Later calls to the writer do
// nothing, because file_ is null.
void ReplayWriter::finish(const std::vector<std::string>& finalState, int frames) {
    if (!file_) return;
    for (std::string line : finalState) {
        // A line break inside an end-state line would start a new entry in the file, so it becomes
        // a blank. The loop works on a copy and leaves the caller's text alone.
        std::replace(line.begin(), line.end(), '\n', ' ');
        std::fprintf(file_, "final %s\n", line.c_str());
    }
    std::fprintf(file_, "end %d\n", frames);
    errno = 0;
    check(std::fflush(file_) == 0);
    const bool closed = std::fclose(file_) == 0;
    // Cleared before the last check, which would otherwise ask a closed stream for its error flag.
    // The result of fclose counts because it can be the first to report a failed write.
    file_ = nullptr;
    check(closed);
}

}  // namespace pf
