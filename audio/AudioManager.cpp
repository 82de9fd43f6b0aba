#include "audio/AudioManager.h"

#include "platform/audio/AudioEngine.h"
#include "platform/storage/KeyValueStore.h"

namespace {

const char* const kFileHome = "audio/Home.mp3";
const char* const kFileGame = "audio/Game.mp3";
const char* const kFileBtn = "audio/Btn.mp3";
const char* const kFileCollision = "audio/Collision.mp3";
const char* const kFileEnterGame = "audio/EnterGame.mp3";
const char* const kFileGoldAdd = "audio/GoldAdd.mp3";
const char* const kFileLifeAdd = "audio/LifeAdd.mp3";
const char* const kFilePropAdd = "audio/PropAdd.mp3";
const char* const kFileStar1 = "audio/Star_1.mp3";
const char* const kFileStar2 = "audio/Star_2.mp3";
const char* const kFileStar3 = "audio/Star_3.mp3";
const char* const kFileWin = "audio/Win.mp3";
const char* const kFileLose = "audio/Lose.mp3";

// A collision sound younger than this is still sounding: the next one is skipped.
constexpr double kCollisionGapSeconds = 0.05;

pf::KeyValueStore& Store() {
    return pf::KeyValueStore::getInstance();
}

}  // namespace

AudioManager& AudioManager::GetInstance() {
    static AudioManager instance;
    return instance;
}

// The table is filled at once so that a sound asked for before InitAudio still plays.
AudioManager::AudioManager() {
    FillTable();
}

void AudioManager::FillTable() {
    m_mapAudio = {
        {AUDIO_HOME, {kFileHome, -1}},
        {AUDIO_GAME, {kFileGame, -1}},
        {AUDIO_BTN, {kFileBtn, -1}},
        {AUDIO_COLLISION, {kFileCollision, -1}},
        {AUDIO_ENTER_GAME, {kFileEnterGame, -1}},
        {AUDIO_GOLD_ADD, {kFileGoldAdd, -1}},
        {AUDIO_LIFE_ADD, {kFileLifeAdd, -1}},
        {AUDIO_PROP_ADD, {kFilePropAdd, -1}},
        {AUDIO_STAR_1, {kFileStar1, -1}},
        {AUDIO_STAR_2, {kFileStar2, -1}},
        {AUDIO_STAR_3, {kFileStar3, -1}},
        {AUDIO_WIN, {kFileWin, -1}},
        {AUDIO_LOSE, {kFileLose, -1}},
    };
}

void AudioManager::InitAudio() {
    FillTable();
    // A file that fails to preload is simply tried again when it is played.
    for (const auto& entry : m_mapAudio) pf::AudioEngine::preload(entry.second.first);
}

void AudioManager::PlayMusic(eSceneType scene) {
    // Remembered even while the music is off, so switching it on plays the right track.
    if (scene == SCENE_HOME || scene == SCENE_GAME) m_eMusicScene = scene;
    if (!Store().getBoolForKey(m_strKeyMusic, true)) return;
    switch (scene) {
        case SCENE_HOME:
            PlayTrack(AUDIO_HOME, AUDIO_GAME);
            break;
        case SCENE_GAME:
            PlayTrack(AUDIO_GAME, AUDIO_HOME);
            break;
        default:
            break;
    }
}

void AudioManager::PlayTrack(eAudioType track, eAudioType other) {
    auto& mine = m_mapAudio[track];
    // A remembered number counts as playing even if that instance has ended:
    // the tracks loop, so only a failed start (negative) is tried again.
    if (mine.second >= 0) return;
    auto& theirs = m_mapAudio[other];
    if (theirs.second >= 0) {
        pf::AudioEngine::stop(theirs.second);
        theirs.second = -1;
    }
    mine.second = pf::AudioEngine::play2d(mine.first, true, 1.0f);
}

void AudioManager::PlaySound(eAudioType type, bool loop) {
    if (!Store().getBoolForKey(m_strKeySound, true)) return;
    auto it = m_mapAudio.find(type);
    if (it == m_mapAudio.end()) return;
    auto& entry = it->second;
    if (type == AUDIO_COLLISION && entry.second >= 0) {
        // An ended instance has no length, so it never holds the next one back.
        const double position = pf::AudioEngine::getCurrentTime(entry.second);
        const double length = pf::AudioEngine::getDuration(entry.second);
        if (position < kCollisionGapSeconds && length > 0.0) return;
        entry.second = -1;
    }
    entry.second = pf::AudioEngine::play2d(entry.first, loop, 1.0f);
}

bool AudioManager::SetMusicState() {
    const bool on = !GetMusicState();
    Store().setBoolForKey(m_strKeyMusic, on);
    if (on) {
        PlayMusic(m_eMusicScene);
        return on;
    }
    for (eAudioType track : {AUDIO_HOME, AUDIO_GAME}) {
        int& id = m_mapAudio[track].second;
        if (id >= 0) pf::AudioEngine::stop(id);
        id = -1;
    }
    return on;
}

bool AudioManager::GetMusicState() {
    return Store().getBoolForKey(m_strKeyMusic, true);
}

bool AudioManager::SetSoundState() {
    const bool on = !Store().getBoolForKey(m_strKeySound, true);
    Store().setBoolForKey(m_strKeySound, on);
    return on;
}

bool AudioManager::GetSoundState() {
    return Store().getBoolForKey(m_strKeySound, true);
}

int AudioManager::GetAudioId(eAudioType type) const {
    auto it = m_mapAudio.find(type);
    return it == m_mapAudio.end() ? -1 : it->second.second;
}

std::string AudioManager::GetAudioFile(eAudioType type) const {
    auto it = m_mapAudio.find(type);
    return it == m_mapAudio.end() ? std::string() : it->second.first;
}
