// A layout from the input: loaded, laid out again for a tall phone, put on
// stage, stepped, touched in the middle and drawn.
#include "app/ScreenFit.h"
#include "fuzz/FuzzGame.h"
#include "platform/core/Director.h"
#include "platform/ui/LayoutLoader.h"
#include "tests/support/Driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::Driver& game = fuzz::Game();
    const std::string json(reinterpret_cast<const char*>(data), size);
    pf::LayoutReport report = pf::LayoutLoader::loadFromString(json);
    auto scene = pf::Scene::create();
    scene->addChild(report.root);
    pf::LayoutLoader::relayout(*report.root, g_szScreen);
    report.root->getChildByPath("Top/BtnPause");
    pf::Director::getInstance().replaceScene(scene);
    game.step(2);
    const pf::Vec2 middle(g_szScreen.width / 2, g_szScreen.height / 2);
    game.touchDown(middle);
    game.step(1);
    game.touchMove(middle + pf::Vec2(0.f, 40.f));
    game.touchUp(middle + pf::Vec2(0.f, 40.f));
    game.step(1);
    fuzz::Draw();
    return 0;
}
