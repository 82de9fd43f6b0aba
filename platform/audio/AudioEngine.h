#pragma once
// Plays sound files. A static facade over one backend chosen at start-up:
// SDL_mixer on a real device, or the silent backend (no device, positions on
// game time, every call logged) for headless runs and tests. Main thread only.
#include <string>
#include <vector>

#include "platform/audio/AudioTypes.h"

namespace pf {

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;

    /// Plays through the audio device. With no device, falls back to the silent
    /// backend, says so on stderr once and returns false.
    static bool useMixerBackend();
    /// Plays nothing audible; positions move only with advance().
    static void useSilentBackend();
    static bool isSilent();

    /// Starts a file (looked up through FileUtils) once or looped at volume 0..1.
    /// Returns the instance id, negative when the file is missing or cannot be decoded.
    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    static void stop(int id);
    static void stopAll();
    /// Seconds into the instance (wrapped when looping); negative for an unknown or ended id.
    static double getCurrentTime(int id);
    /// Length of the instance's file in seconds; negative for an unknown or ended id,
    /// so an instance that has ended has no length.
    static double getDuration(int id);
    static AudioState getState(int id);
    /// Decodes a file ahead of its first play; false when it cannot be.
    static bool preload(const std::string& file);
    /// The samples of a file exactly as the device plays them (the mixer backend's
    /// decoder and format); false on the silent backend or for a file it cannot decode.
    static bool decode(const std::string& file, DecodedSound& out);
    /// Pauses every instance (the app went to the background).
    static void pauseAll();
    /// Resumes what pauseAll paused, each from where it stopped.
    static void resumeAll();
    /// Stops everything and forgets every decoded file.
    static void uncacheAll();
    /// Stops everything and closes the device; the next call starts a fresh silent backend.
    static void end();

    /// Game time moved on by dt seconds; the app calls this once per frame.
    static void advance(double dt);

    /// The calls made on the silent backend, oldest first (empty on the mixer backend).
    /// Queries (time, duration, state) are not logged.
    static const std::vector<AudioCall>& getLog();
    static void clearLog();
};

}  // namespace pf
