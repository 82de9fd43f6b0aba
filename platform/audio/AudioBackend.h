#pragma once
// What the AudioEngine facade dispatches to. Ids are handed out by the
// backend, count up from 0 and are never reused within one backend.
#include <string>

#include "platform/audio/AudioTypes.h"

namespace pf {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// A new instance id, or a negative one when the file is missing or cannot be decoded.
    virtual int play(const std::string& file, bool loop, float volume) = 0;
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    /// Seconds into the instance (wrapped when looping); negative for an unknown or ended id.
    virtual double currentTime(int id) = 0;
    /// Length of the instance's file in seconds; negative for an unknown or ended id.
    virtual double duration(int id) = 0;
    virtual AudioState state(int id) = 0;
    /// Decodes a file ahead of its first play; false when it cannot be.
    virtual bool preload(const std::string& file) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    /// Stops everything and forgets every decoded file.
    virtual void uncacheAll() = 0;
    /// The decoded samples of a file as this backend plays them; false when it
    /// cannot decode (the silent backend decodes nothing).
    virtual bool decode(const std::string& /*file*/, DecodedSound& /*out*/) { return false; }
    /// Game time moved on by dt seconds (only the silent backend listens).
    virtual void advance(double /*dt*/) {}
};

}  // namespace pf
