// A sprite atlas from the input in place of the shared sheet's: its frames are
// read, and sprites of the names the game uses are made from them and drawn.
#include "app/ScreenFit.h"
#include "fuzz/FuzzGame.h"
#include "platform/core/Director.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteFrameCache.h"
#include "tests/support/Driver.h"

namespace {
const char* const kNames[] = {"SQUARE.png", "Control.png", "Gold.png", "FireBall.png", "1.png",
                              "40.png",     "Box.png",     "Life.png", "img.png",      "Split.png"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::Driver& game = fuzz::Game();
    fuzz::WriteAsset("img/fuzz.plist", data, size);
    pf::SpriteFrameCache& frames = pf::SpriteFrameCache::getInstance();
    frames.removeSpriteFrames();
    // With and without a sheet named by the caller: the atlas's own "texture" is read only without.
    frames.addSpriteFramesWithFile("img/fuzz.plist", size % 2 ? "img/img.png" : "");
    auto scene = pf::Scene::create();
    float x = 40.f;
    for (const char* name : kNames) {
        if (auto sprite = pf::Sprite::createWithSpriteFrameName(name)) {
            sprite->setPosition(pf::Vec2(x, g_szScreen.height / 2));
            sprite->setRotation(x);
            scene->addChild(sprite);
        }
        frames.findImage(name);
        x += 64.f;
    }
    pf::Director::getInstance().replaceScene(scene);
    game.step(1);
    fuzz::Draw();
    return 0;
}
