/*
 * Plays sounds through SDL_mixer along two paths. A short file is decoded once into a cached chunk
 * and played on a mixer channel; one whose probed length reaches streamFrom_ is cached as a length
 * only and played through the single music stream. Instance ids cover both paths, and queries and
 * stop() go through live(), which drops an instance the mixer has finished with. Positions come
 * from the performance counter, not from the mixer. Files load only between open() and close().
 */
#include "platform/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/SoundProbe.h"
#include "platform/files/FileUtils.h"

namespace pf {
namespace {
constexpr int kStartChannels = 32;
constexpr int kMaxChannels = 256;  // a runaway caller must not grow the mixer forever
}  // namespace

MixerBackend::~MixerBackend() {
    close();
}

bool MixerBackend::open(std::string& error) {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Without MP3 support the device still plays WAV; MP3 plays then fail one by one.
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    rate_ = freq > 0 ? freq : 44100;
    // Bytes in one frame across its channels: 16-bit stereo gives 16 / 8 * 2 = 4. The lower bound
    // of 1 keeps the division in soundFor() valid.
    frameBytes_ = std::max(1, (SDL_AUDIO_BITSIZE(format) / 8) * std::max(1, channels));
    channelOwner_.assign(Mix_AllocateChannels(kStartChannels), -1);
    open_ = true;
    return true;
}

void MixerBackend::close() {
    if (!open_) return;
    // Must come before Mix_CloseAudio, while the mixer can still halt playback and free chunks and
    // music.
    uncacheAll();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

const MixerBackend::Sound* MixerBackend::soundFor(const std::string& file) {
    auto it = sounds_.find(file);
    if (it != sounds_.end()) return &it->second;
    if (!open_) return nullptr;
    std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(file);
    if (bytes.empty()) return nullptr;
    // The same length the silent backend gives; a long file is only probed here
    // and read again when it plays.
    const double probed = probeSoundLength(bytes);
    // The null chunk marks the file as streamed; play() and decode() branch on it.
    if (probed >= streamFrom_) return &sounds_.emplace(file, Sound{nullptr, probed}).first->second;
    // The chunk holds its own decoded copy, so the bytes may go after this.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) return nullptr;
    // A chunk without samples would have length 0, which currentTime() would use as the divisor
    // for a looped instance.
    if (chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        return nullptr;
    }
    // Length is bytes over frame size over rate: 176400 bytes at 4 bytes a frame and 44100 Hz last
    // 1 second.
    Sound s{chunk, double(chunk->alen) / frameBytes_ / rate_};
    return &sounds_.emplace(file, s).first->second;
}

bool MixerBackend::decode(const std::string& file, DecodedSound& out) {
    const Sound* sound = soundFor(file);
    if (!sound || frameBytes_ != 4) return false;  // the device was opened as 16-bit stereo
    Mix_Chunk* chunk = sound->chunk;
    if (!chunk) {
        // A streamed file is decoded whole only for this call (tests listen to it).
        std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(file);
        SDL_RWops* rw =
            bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) return false;
    }
    out.rate = rate_;
    out.channels = 2;
    out.samples.resize(chunk->alen / 2);
    std::memcpy(out.samples.data(), chunk->abuf, out.samples.size() * 2);
    // Only the temporary chunk is freed; a cached one still belongs to sounds_.
    if (chunk != sound->chunk) Mix_FreeChunk(chunk);
    return true;
}

size_t MixerBackend::heldBytes() const {
    size_t bytes = musicBytes_.size();
    for (const auto& [file, s] : sounds_)
        if (s.chunk) bytes += s.chunk->alen;
    return bytes;
}

double MixerBackend::elapsed(const Instance& in) const {
    if (in.paused) return in.played;
    uint64_t ticks = SDL_GetPerformanceCounter() - in.startedAt;
    return in.played + double(ticks) / double(SDL_GetPerformanceFrequency());
}

// Returns the instance if the mixer is still playing it, otherwise erases it and returns null, so
// even a query can change instances_. Paused instances survive, since SDL_mixer counts a paused
// channel or paused music as playing. The owner check matters because channels are reused: an old
// id must not pass for the newer sound on its channel.
MixerBackend::Instance* MixerBackend::live(int id) {
    auto it = instances_.find(id);
    if (it == instances_.end()) return nullptr;
    if (it->second.streamed) {
        if (musicId_ == id && Mix_PlayingMusic()) return &it->second;
        if (musicId_ == id) endStream();
        instances_.erase(it);
        return nullptr;
    }
    int ch = it->second.channel;
    if (ch >= 0 && ch < int(channelOwner_.size()) && channelOwner_[ch] == id && Mix_Playing(ch)) {
        return &it->second;
    }
    if (ch >= 0 && ch < int(channelOwner_.size()) && channelOwner_[ch] == id) channelOwner_[ch] = -1;
    instances_.erase(it);
    return nullptr;
}

void MixerBackend::reapEnded() {
    for (auto it = instances_.begin(); it != instances_.end();) {
        int id = it->first;
        // Step on first, because live() may erase the entry the iterator stood on.
        ++it;
        live(id);
    }
}

// When every channel is busy the pool doubles, 32 to 64 to 128 to 256, and beyond that the result
// is -1. New channels start without an owner.
int MixerBackend::freeChannel() {
    int ch = Mix_GroupAvailable(-1);
    if (ch >= 0) return ch;
    int count = Mix_AllocateChannels(-1);
    if (count >= kMaxChannels) return -1;
    count = Mix_AllocateChannels(std::min(kMaxChannels, count * 2));
    channelOwner_.resize(count, -1);
    return Mix_GroupAvailable(-1);
}

// The music is freed before its bytes, which it reads while playing. The instance entry stays, so
// each caller removes it or clears the map itself.
void MixerBackend::endStream() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicBytes_.clear();
    musicBytes_.shrink_to_fit();
    musicId_ = -1;
}

// There is one stream, so a new one replaces the old and drops its instance. The file is read
// first: if that fails, the current stream plays on.
int MixerBackend::playStreamed(const std::string& file, double length, bool loop, float volume) {
    std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(file);
    if (bytes.empty()) return -1;
    if (musicId_ >= 0) instances_.erase(musicId_);
    endStream();
    musicBytes_ = std::move(bytes);
    // The music decodes straight from musicBytes_, so that buffer must stay unchanged until
    // endStream().
    SDL_RWops* rw = SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()));
    music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music_) {
        musicBytes_ = {};
        return -1;
    }
    Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
        endStream();
        return -1;
    }
    const int id = nextId_++;
    musicId_ = id;
    Instance in;
    in.streamed = true;
    in.length = length;
    in.loop = loop;
    in.startedAt = SDL_GetPerformanceCounter();
    instances_[id] = in;
    return id;
}

int MixerBackend::play(const std::string& file, bool loop, float volume) {
    const Sound* s = soundFor(file);
    if (!s) return -1;
    reapEnded();
    // Streamed files need no channel, so they branch off before freeChannel().
    if (!s->chunk) return playStreamed(file, s->length, loop, volume);
    int ch = freeChannel();
    if (ch < 0) return -1;
    // Volume first, so the first mixed buffer is already at the asked level.
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(ch, s->chunk, loop ? -1 : 0) < 0) return -1;
    int id = nextId_++;
    channelOwner_[ch] = id;
    instances_[id] = Instance{false, ch, s->length, loop, false, SDL_GetPerformanceCounter(), 0.0};
    return id;
}

void MixerBackend::stop(int id) {
    if (Instance* in = live(id)) {
        if (in->streamed) {
            endStream();
            instances_.erase(id);
            return;
        }
        Mix_HaltChannel(in->channel);
        channelOwner_[in->channel] = -1;
        instances_.erase(id);
    }
}

void MixerBackend::stopAll() {
    if (!open_) return;
    endStream();
    Mix_HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), -1);
    instances_.clear();
}

double MixerBackend::currentTime(int id) {
    Instance* in = live(id);
    if (!in) return -1.0;
    double t = elapsed(*in);
    // For a 1 second file, 2.5 seconds elapsed reads as 0.5 when looped and as 1.0 when not.
    return in->loop ? std::fmod(t, in->length) : std::min(t, in->length);
}

double MixerBackend::duration(int id) {
    Instance* in = live(id);
    return in ? in->length : -1.0;
}

AudioState MixerBackend::state(int id) {
    Instance* in = live(id);
    if (!in) return AudioState::STOPPED;
    return in->paused ? AudioState::PAUSED : AudioState::PLAYING;
}

bool MixerBackend::preload(const std::string& file) {
    return soundFor(file) != nullptr;
}

void MixerBackend::pauseAll() {
    if (!open_) return;
    reapEnded();
    Mix_Pause(-1);
    Mix_PauseMusic();
    for (auto& [id, in] : instances_) {
        if (in.paused) continue;
        // Bank the time so far while the clock still counts; once paused is set, elapsed() returns
        // played alone. Instances already paused are skipped, so a second pauseAll() changes
        // nothing.
        in.played = elapsed(in);
        in.paused = true;
    }
}

void MixerBackend::resumeAll() {
    if (!open_) return;
    reapEnded();
    uint64_t now = SDL_GetPerformanceCounter();
    for (auto& [id, in] : instances_) {
        if (!in.paused) continue;
        in.paused = false;
        // Counting restarts from now on top of played, which leaves the time spent paused out of
        // the position.
        in.startedAt = now;
    }
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

void MixerBackend::uncacheAll() {
    // Playback has to end first, as channels may still be reading the chunks freed below.
    stopAll();
    for (auto& [file, s] : sounds_)
        if (s.chunk) Mix_FreeChunk(s.chunk);
    sounds_.clear();
}

}  // namespace pf
