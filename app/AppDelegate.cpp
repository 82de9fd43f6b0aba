/*
 * Launches the game and reports its state to the platform. The launch handler fits the view, loads
 * level data, sound, language and shared images, then builds the first scene from the launch
 * options; a bad level option ends it early with a launch error and no scene. Going to the
 * background and coming back stop and restart animation and sound as a pair. The digest and the
 * description tell scenes apart by dynamic type, so a new kind of scene shows up as "other" until
 * it has a branch in both.
 */
#include "app/AppDelegate.h"

#include <string>

#include "app/Helpers.h"
#include "app/SceneBase.h"
#include "app/ScreenFit.h"
#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "game/FieldState.h"
#include "game/GamePlayTest.h"
#include "host/DesktopHostChannel.h"
#include "host/HostConfig.h"
#include "host/KeshAdSDK.h"
#include "i18n/LanguageManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"
#include "platform/storage/KeyValueStore.h"
#include "scenes/HelloWorld.h"
#include "scenes/SelectLevel.h"

namespace {

// Images many screens share, loaded once at start.
const char* const kPreloads[] = {
    "img/Gold.png",
    "res/res/Symbol/gem_01.png",
    "res/res/Symbol/gem_02.png",
    "res/res/Symbol/gem_03.png",
    "res/res/Symbol/gem_04.png",
    "res/res/Symbol/gem_05.png",
    "res/res/Symbol/gem_06.png",
    "res/res/Symbol/gem_07.png",
    "res/res/Symbol/gem_08.png",
    "res/res/Symbol/prop_01.png",
    "res/res/Symbol/prop_02.png",
    "res/res/Symbol/prop_03.png",
    "res/res/Symbol/prop_04.png",
    "res/res/Symbol/prop_05.png",
    "res/res/Symbol/prop_06.png",
    "res/res/Symbol/prop_08.png",
    "res/res/Symbol/prop_09.png",
    "res/res/Symbol/prop_10.png",
    "res/res/Symbol/prop_01_.png",
    "res/res/Symbol/prop_03_.png",
    "res/res/Dlg/Obtain/obtain01.png",
    "res/res/Dlg/Obtain/btn_ad_reward.png",
    "res/res/Dlg/7Day/btn_receive.png",
    "res/res/Dlg/Store/btn_buy.png",
    "res/res/Dlg/Store/btn_select03.png",
};

// Tries the requested round, then home, then a bare coloured scene, so the caller gets a scene
// even when both create() calls give null.
std::shared_ptr<pf::Scene> CreateFirstScene(const pf::AppOptions& options) {
    // Level 0 or less means no round was asked for. A higher one has already passed the catalogue
    // check in applicationDidFinishLaunching, which has to run first.
    if (options.level > 0) {
        DataManager* dm = DataManager::GetInstance();
        // Any mode other than "hard", an empty one too, plays normal. The launch check makes the
        // same choice, so both look at the same set of levels.
        dm->SetGameMode(options.mode == "hard" ? MODE_HARD : MODE_NORMAL);
        dm->SetCurLevel(options.level);
        // A round reached from home plays on under the home track; one started here has it too.
        AudioManager::GetInstance().PlayMusic(SCENE_HOME);
        if (auto game = GamePlayTest::create()) return game;
    }
    if (auto home = HelloWorld::create()) return home;
    auto empty = pf::Scene::create();
    empty->setBackgroundColor(pf::Color4B(31, 38, 68, 255));
    return empty;
}

}  // namespace

void AppDelegate::initGLContextAttrs() {
    pf::ContextAttrs attrs;
    attrs.red = attrs.green = attrs.blue = attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.samples = 0;
    setContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    const std::string& host = pf::Application::getInstance()->getOptions().host;
    // A debug build never reaches the host; on the desktop --host debug does the same.
    isDebug = host_config::DebugBuild() || host == "debug";
    // On a channel of another type the cast gives null and "novideo" has no effect.
    if (auto* sim = dynamic_cast<DesktopHostChannel*>(&KeshAdSDK::getChannel()))
        if (host == "novideo") sim->setVideoReady(false);
    pf::Director& director = pf::Director::getInstance();
    // InitView reads the frame size from the director, so the view is made first; one that already
    // exists is kept.
    if (!hasView()) createView("test");
    director.setAnimationInterval(1.0 / 60.0);
    InitView();

    pf::FileUtils& files = pf::FileUtils::getInstance();
    // Added before the level data, sounds and images are loaded, so their names can be found under
    // these folders.
    files.addSearchPath("res");
    files.addSearchPath("img");

    DataManager* dm = DataManager::GetInstance();
    dm->InitLevelData();
    // --level is checked against the catalogue: a level past the last one would
    // play the last level's file and store progress the pack cannot hold.
    const pf::AppOptions& options = getOptions();
    if (options.level > 0) {
        // Counted for the mode named in the options, because CreateFirstScene sets that mode only
        // later.
        const int count = dm->GetMaxLevel(options.mode == "hard" ? MODE_HARD : MODE_NORMAL, 1);
        // Told apart from the next case, whose message would otherwise offer the range "1 to 0".
        if (count <= 0) {
            setLaunchError("--level " + std::to_string(options.level) +
                           ": the game has no levels (data/Config.json lists none).");
            return false;
        }
        // With 40 levels, --level 40 goes on and --level 41 ends the launch.
        if (options.level > count) {
            setLaunchError("--level " + std::to_string(options.level) +
                           " is past the last level; the game has " + std::to_string(count) + " (1 to " +
                           std::to_string(count) + ").");
            return false;
        }
    }
    AudioManager::GetInstance().InitAudio();
    LanguageManager::SetLanguage(LANGUAGE_AUTO);
    dm->UpdateStartCt();

    pf::SpriteFrameCache::getInstance().addSpriteFramesWithFile("img/img.plist", "img/img.png");
    for (const char* path : kPreloads) pf::TextureCache::getInstance().addImage(path);

    KeshAdSDK::setLevel();

    pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
    store.setIntegerForKey("vantrelplaycount", AddClamped(store.getIntegerForKey("vantrelplaycount", 0), 1));
    store.setBoolForKey("KeyEnterGame", true);

    // The scene comes last because building and entering it rely on the screen size, level data
    // and language set up above.
    SwitchScene(CreateFirstScene(getOptions()));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    pf::Director::getInstance().stopAnimation();
    pf::AudioEngine::pauseAll();
}

// Undoes the background handler, then tells the scene, so OnEnterForeground runs with animation
// and sound already restarted. The bare fallback scene is no SceneBase and gets no call.
void AppDelegate::applicationWillEnterForeground() {
    pf::Director::getInstance().startAnimation();
    pf::AudioEngine::resumeAll();
    if (auto* scene = dynamic_cast<SceneBase*>(pf::Director::getInstance().getRunningScene()))
        scene->OnEnterForeground();
}

// Outside a round the digest is a fixed number per scene, so recordings can tell the scenes apart
// but not what happens inside them. With no running scene each cast gives null and the result is
// 0.
uint64_t AppDelegate::stateDigest() const {
    pf::Scene* scene = pf::Director::getInstance().getRunningScene();
    if (auto* game = dynamic_cast<GamePlayTest*>(scene)) return field_state::Digest(*game);
    if (dynamic_cast<SelectLevel*>(scene)) return 2;
    if (dynamic_cast<HelloWorld*>(scene)) return 1;
    return 0;
}

// Makes the same type tests as stateDigest. A round puts its level and mode on the first line and
// the field's lines after it.
std::vector<std::string> AppDelegate::describeState() const {
    pf::Scene* scene = pf::Director::getInstance().getRunningScene();
    if (auto* game = dynamic_cast<GamePlayTest*>(scene)) {
        const DataManager* dm = DataManager::GetInstance();
        std::vector<std::string> lines = {"scene game level " + std::to_string(dm->GetCurLevel()) + " mode " +
                                          std::to_string(static_cast<int>(dm->GetGameMode()))};
        for (std::string& line : field_state::Describe(*game)) lines.push_back(std::move(line));
        return lines;
    }
    if (dynamic_cast<SelectLevel*>(scene)) return {"scene level map"};
    if (dynamic_cast<HelloWorld*>(scene)) return {"scene home"};
    return {scene ? "scene other" : "scene none"};
}
