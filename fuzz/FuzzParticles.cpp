// A particle file from the input: the system is made, set on stage, run for
// half a second while its emitter moves, and drawn.
#include "app/ScreenFit.h"
#include "fuzz/FuzzGame.h"
#include "platform/core/Director.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/Driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::Driver& game = fuzz::Game();
    fuzz::WriteAsset("plist/fuzz.plist", data, size);
    auto system = pf::ParticleSystem::create("plist/fuzz.plist");
    if (!system) return 0;
    auto scene = pf::Scene::create();
    auto holder = pf::Node::create();
    holder->setPosition(pf::Vec2(g_szScreen.width / 2, g_szScreen.height / 2));
    scene->addChild(holder);
    holder->addChild(system);
    pf::Director::getInstance().replaceScene(scene);
    for (int frame = 0; frame < 30; ++frame) {
        holder->setPosition(holder->getPosition() + pf::Vec2(3.f, -2.f));
        game.step(1);
    }
    fuzz::Draw();
    system->stopSystem();
    game.step(2);
    return 0;
}
