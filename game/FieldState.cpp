/*
 * Reads a round's values off the game scene in one fixed sequence and hands them to a sink, which
 * either mixes them into a hash or writes them out as text. Both public functions run the same
 * walk, so a digest and a description taken from the same state cover the same values in the same
 * order. The walk opens a record with line() and follows it with num() calls, and the text sink
 * depends on that order because it appends numbers to the latest line.
 */
#include "game/FieldState.h"

#include <chipmunk/chipmunk.h>

#include <cstdio>

#include "game/GamePlayTest.h"
#include "platform/core/Digest.h"
#include "platform/render/PhysicsSprite.h"
#include "platform/ui/LoadingBar.h"

namespace field_state {
namespace {

// The state's numbers into a digest.
class HashSink {
public:
    // The name is dropped and a fixed byte marks where a record starts, so renaming a record
    // changes the text but not the digest.
    void line(const char*) { d_.mix(uint8_t{0xA5}); }
    void num(double v) { d_.mix(v); }
    void num(int64_t v) { d_.mix(v); }
    uint64_t value() const { return d_.value(); }

private:
    pf::Digest d_;
};

// The same numbers as text, doubles with all their digits.
class TextSink {
public:
    void line(const char* name) { lines_.emplace_back(name); }
    // 17 significant digits are enough to read the same double back: 0.1 becomes
    // 0.10000000000000001.
    void num(double v) { append("%.17g", v); }
    void num(int64_t v) { append("%lld", static_cast<long long>(v)); }
    std::vector<std::string> take() { return std::move(lines_); }

private:
    template <typename T>
    void append(const char* format, T v) {
        // Room to spare: the longest double in this format takes 24 characters, the longest
        // int64_t 20.
        char buf[40];
        std::snprintf(buf, sizeof buf, format, v);
        lines_.back() += ' ';
        lines_.back() += buf;
    }
    std::vector<std::string> lines_;
};

// A null node counts as 0, 0, so a record keeps its number of values whether or not the node
// exists.
template <typename Sink>
void Position(Sink& s, const pf::Node* node) {
    s.num(static_cast<double>(node ? node->getPositionX() : 0.f));
    s.num(static_cast<double>(node ? node->getPositionY() : 0.f));
}

template <typename Sink>
void Body(Sink& s, cpBody* body) {
    const cpVect p = body ? cpBodyGetPosition(body) : cpvzero, v = body ? cpBodyGetVelocity(body) : cpvzero;
    s.num(p.x);
    s.num(p.y);
    s.num(v.x);
    s.num(v.y);
    s.num(body ? cpBodyGetAngle(body) : 0.0);
}

template <typename Sink>
void Walk(const GamePlayTest& game, Sink& s) {
    const GamePlayTest::tagData& d = game.GetData();
    // An int or a bool converts equally well to either num overload, so the call would be
    // ambiguous without this cast.
    auto i = [](auto v) { return static_cast<int64_t>(v); };
    s.line("round");
    s.num(i(d.bLaunched));
    s.num(i(d.bWin));
    s.num(i(d.bLose));
    s.num(i(d.bPause));
    s.num(i(d.nLives));
    s.num(i(d.bInfiniteLife));
    s.num(i(d.nReliveCt));
    s.line("time");
    s.num(static_cast<double>(game.GetTimeBar() ? game.GetTimeBar()->getPercent() : 0.f));
    s.num(i(game.GetLitStars()));
    s.num(static_cast<double>(d.fTimeBarAcc));
    s.num(static_cast<double>(d.fVideoSkipTm));
    s.num(static_cast<double>(d.fRemoveTm));
    s.line("drops");
    s.num(static_cast<double>(d.fPropWait));
    s.num(i(d.nPropDropTm));
    s.num(i(d.nLifeDropTm));
    s.line("paddle");
    Position(s, d.pControl);
    s.num(static_cast<double>(d.pControl ? d.pControl->getContentSize().width : 0.f));
    s.line("border");
    Position(s, d.pProtect);
    s.num(static_cast<double>(d.pProtect ? d.pProtect->getScaleX() : 0.f));
    s.num(i(d.pProtect && d.pProtect->isVisible()));
    // Balls, bricks and props are read in list order, so the same items in another order give
    // another digest.
    for (const GamePlayTest::ItemPtr& b : d.vBall) {
        s.line("ball");
        s.num(i(b->nType));
        s.num(i(b->bDead));
        Body(s, b->pBody);
        // The direction saved at a contact's start steers the bounce at its end.
        auto saved = d.mapBallDir.find(b->pNode);
        // The node pointer serves as a lookup key and is never written out, so the result does not
        // depend on addresses. A ball with no saved direction counts as 0, 0.
        s.num(static_cast<double>(saved != d.mapBallDir.end() ? saved->second.second.x : 0.f));
        s.num(static_cast<double>(saved != d.mapBallDir.end() ? saved->second.second.y : 0.f));
    }
    for (const GamePlayTest::ItemPtr& b : d.vBrick) {
        s.line("brick");
        s.num(i(b->nCol));
        s.num(i(b->nRow));
        s.num(i(b->nType));
        s.num(i(b->bDead));
    }
    for (const GamePlayTest::ItemPtr& p : d.vProp) {
        s.line("prop");
        s.num(i(p->nType));
        s.num(i(p->bDead));
        s.num(i(p->bCaught));
        Position(s, p->pNode);
    }
}

}  // namespace

uint64_t Digest(const GamePlayTest& game) {
    HashSink sink;
    Walk(game, sink);
    return sink.value();
}

std::vector<std::string> Describe(const GamePlayTest& game) {
    TextSink sink;
    Walk(game, sink);
    return sink.take();
}

}  // namespace field_state
