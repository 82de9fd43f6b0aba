#include "bench/support/PlayField.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "game/HastySpace.h"
#include "platform/render/PhysicsSprite.h"

namespace bench {
namespace {

// A grid of grey bricks over the balls; with breakable, its lowest row breaks,
// and one brick walled in at the top keeps the round from being won.
std::string GreyField(bool breakable) {
    std::vector<std::string> items;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            const bool breaks = breakable && (r == 0 || (r == 9 && c == 0));
            items.push_back(test::Brick(c, r, breaks ? ITEM_BRICK : ITEM_GRAY_BRICK, 1 + c % 7));
        }
    }
    return test::LevelJson(10, 10, items);
}

}  // namespace

std::string ParticleFile(const std::string& name, bool enabled) {
    std::ifstream in(std::string(BF_ASSET_DIR) + "/" + name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string on = "\"enabled\": true";
    const size_t at = text.find(on);
    if (at == std::string::npos) return std::string();
    if (!enabled) text.replace(at, on.size(), "\"enabled\": false");
    return text;
}

Field::Field(int count, bool breakable, bool effects, int width, int height) {
    files_.writeLevel(1, GreyField(breakable));
    if (!effects) {
        for (const char* name : kEffectFiles) files_.write(name, ParticleFile(name, false));
    }
    test::DriverOptions options;
    options.level = 1;
    options.width = width;
    options.height = height;
    options.extraAssetRoots.push_back(files_.root());
    driver_ = std::make_unique<test::Driver>(options);
    game_ = driver_->game();
    if (!game_) return;
    GamePlayTest::tagData& d = game_->GetData();
    cpHastySpaceSetThreads(game_->GetSpace(), 1);
    // Launched, and the protect border just above the bottom keeps every ball in play.
    driver_->touchDown(driver_->launchPoint());
    driver_->touchUp(driver_->launchPoint());
    d.pProtect->setVisible(true);
    d.pProtect->setPosition(d.v2Launch.x, d.v2Launch.y - 40.f);
    radius_ = 0.5f * (d.szBall.width - d.v2Gap.x);
    for (const GamePlayTest::ItemPtr& b : d.vBrick)
        if (b->nType == ITEM_BRICK && b->nRow == 0) breakable_.push_back(b);
    for (int i = 0; i < count; ++i) AddBall(i == 0);
    for (int i = 0; i < 60; ++i) game_->UpdatePhyWorld(kFrame);  // settle into the steady state
}

void Field::AddBall(bool first) {
    GamePlayTest::tagData& d = game_->GetData();
    std::uniform_real_distribution<float> x(radius_ + 5.f, 720.f - radius_ - 5.f),
        y(d.v2Launch.y + 10.f + radius_ + 2.f, 340.f - radius_), angle(0.f, 6.2831853f);
    pf::Vec2 dir;
    do dir = pf::Vec2(std::cos(angle(rng_)), std::sin(angle(rng_))).getNormalized();
    while (std::fabs(dir.x) < 0.1f || std::fabs(dir.y) < 0.1f);
    if (first)
        driver_->placeBall(0, pf::Vec2(x(rng_), y(rng_)), dir * d.fBallSpeed);
    else
        driver_->addBall(pf::Vec2(x(rng_), y(rng_)), dir * d.fBallSpeed);
}

void StandPaddleAside(GamePlayTest& game) {
    GamePlayTest::tagData& d = game.GetData();
    d.pControl->setPosition(-2000.f, d.v2Launch.y);
}

int LiveBalls(const GamePlayTest& game) {
    int n = 0;
    for (const GamePlayTest::ItemPtr& b : game.GetData().vBall) n += b->bDead ? 0 : 1;
    return n;
}

int64_t Churn(Field& field) {
    GamePlayTest& game = *field.game();
    GamePlayTest::tagData& d = game.GetData();
    int64_t back = 0;
    for (const GamePlayTest::ItemPtr& brick : field.breakable()) {
        if (std::find(d.vBrick.begin(), d.vBrick.end(), brick) != d.vBrick.end()) continue;
        brick->bDead = false;
        d.vBrick.push_back(brick);
        game.CreateBrick(brick);
        ++back;
    }
    // A dead ball stays in the list until the removal pass a few frames later:
    // the lost one must be a live one, or the count creeps up.
    for (const GamePlayTest::ItemPtr& b : d.vBall) {
        if (b->bDead) continue;
        b->bDead = true;
        break;
    }
    field.AddBall();
    return back;
}

}  // namespace bench
