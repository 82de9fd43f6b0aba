#pragma once
// The one place that plays the game's music and sound effects. It remembers
// the playing instance of each sound, so that moving between scenes of the
// same kind keeps the music running and bursts of contacts give at most one
// collision sound per 0.05 s. The switches live in the key-value store.
#include <map>
#include <string>
#include <utility>

/// Which music track plays.
enum eSceneType : int {
    SCENE_HOME = 0,  ///< home scene and level map
    SCENE_GAME = 1,
};

/// The game's sounds; each is one MP3 file among the assets.
enum eAudioType : int {
    AUDIO_HOME = 0,  ///< music of SCENE_HOME, looped
    AUDIO_GAME,      ///< music of SCENE_GAME, looped
    AUDIO_BTN,
    AUDIO_COLLISION,
    AUDIO_ENTER_GAME,
    AUDIO_GOLD_ADD,
    AUDIO_LIFE_ADD,
    AUDIO_PROP_ADD,
    AUDIO_STAR_1,
    AUDIO_STAR_2,
    AUDIO_STAR_3,
    AUDIO_WIN,
    AUDIO_LOSE,
};

class AudioManager {
public:
    /// The one instance, created on first use.
    static AudioManager& GetInstance();

    /// Fills the sound table (every instance forgotten) and preloads every file.
    void InitAudio();
    /// Starts the scene's track unless it is already playing; stops the other track.
    void PlayMusic(eSceneType scene);
    /// Plays one sound at volume 1.0 when the sound switch is on.
    void PlaySound(eAudioType type, bool loop = false);
    /// Flips the music switch ("key_music") and returns the new value: off stops the
    /// playing track at once, on starts the track of the scene that last asked for music.
    bool SetMusicState();
    /// The music switch (default on).
    bool GetMusicState();
    /// Flips the sound switch and returns the new value.
    bool SetSoundState();
    /// The sound switch (default on).
    bool GetSoundState();
    /// The remembered instance number of a sound, -1 when none is.
    int GetAudioId(eAudioType type) const;
    /// The file of a sound, empty for a value outside the table.
    std::string GetAudioFile(eAudioType type) const;

private:
    AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    void FillTable();
    void PlayTrack(eAudioType track, eAudioType other);

    const std::string m_strKeyMusic = "key_music";
    const std::string m_strKeySound = "key_sound";
    std::map<eAudioType, std::pair<std::string, int>> m_mapAudio;  // file, instance number
    eSceneType m_eMusicScene = SCENE_HOME;                         // the last scene that asked for music
};
