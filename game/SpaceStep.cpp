/*
 * Advances a Chipmunk space by calling the library's internals in sequence and sorting, in
 * between, the lists whose order would otherwise come from a hash table. Step moves the bodies,
 * gathers contacts into the space's arbiter array, sorts it, updates sleeping, reports separated
 * pairs and then solves. One ordering by shape ids serves both the contact array and the separate
 * callbacks. What carries over between steps lives in the space: the stamp, the previous dt and
 * the arbiters with their cached impulses.
 */
#include "game/SpaceStep.h"

#include <algorithm>
#include <vector>

#include "game/ChipmunkPrivate.h"

namespace space_step {
namespace {

// A pair's place in the order: its shapes' ids, given by the space in the
// order the shapes were added, lower one first.
struct PairKey {
    cpHashValue lo, hi;
    bool operator<(const PairKey& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
};

// An arbiter may hold its two shapes either way round, so ids 7, 3 and 3, 7 both give {3, 7}.
PairKey KeyOf(const cpArbiter* arb) {
    const cpHashValue a = arb->a->hashid, b = arb->b->hashid;
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

bool Before(const cpArbiter* x, const cpArbiter* y) {
    return KeyOf(x) < KeyOf(y);
}

bool RestsOrSleeps(cpBody* body) {
    return cpBodyGetType(body) == CP_BODY_TYPE_STATIC || cpBodyIsSleeping(body);
}

struct DueContext {
    cpSpace* space;
    std::vector<cpArbiter*>* due;
};

// The arbiters whose pair stopped touching in this step: exactly those the
// library's cache filter would call the separate function for.
void CollectSeparated(void* elt, void* data) {
    auto* arb = static_cast<cpArbiter*>(elt);
    auto* ctx = static_cast<DueContext*>(data);
    // A pair at rest is no longer collided, so its stamp ages even while the shapes still touch;
    // that must not count as a separation.
    if (RestsOrSleeps(arb->body_a) && RestsOrSleeps(arb->body_b)) return;
    // Touching pairs carry the current stamp: at stamp 8, one last touched at 7 gives 1 and is
    // due. The cached state keeps it from being reported again on later steps.
    if (ctx->space->stamp - arb->stamp >= 1 && arb->state != CP_ARBITER_STATE_CACHED)
        ctx->due->push_back(arb);
}

cpBool DropStale(void* elt, void* data) {
    return cpSpaceArbiterSetFilter(static_cast<cpArbiter*>(elt), static_cast<cpSpace*>(data));
}

// Runs the separate callbacks in pair order. Each arbiter is marked cached
// first, so the library's filter that follows only drops stale arbiters.
void SeparateInOrder(cpSpace* space) {
    static std::vector<cpArbiter*> due;  // kept between steps: a steady step allocates nothing
    due.clear();
    DueContext ctx{space, &due};
    cpHashSetEach(space->cachedArbiters, CollectSeparated, &ctx);
    std::sort(due.begin(), due.end(), Before);
    for (cpArbiter* arb : due) {
        arb->state = CP_ARBITER_STATE_CACHED;
        cpCollisionHandler* handler = arb->handler;
        handler->separateFunc(arb, space, handler->userData);
    }
    // Comes after the callbacks, because the filter may recycle arbiters that due still points to.
    cpHashSetFilter(space->cachedArbiters, DropStale, space);
}

void UpdateBB(void* shape, void*) {
    cpShapeUpdateFunc(static_cast<cpShape*>(shape), nullptr);
}

cpCollisionID Collide(void* a, void* b, cpCollisionID id, void* space) {
    return cpSpaceCollideShapes(static_cast<cpShape*>(a), static_cast<cpShape*>(b), id,
                                static_cast<cpSpace*>(space));
}

void SortContacts(cpArray* arbiters) {
    std::sort(arbiters->arr, arbiters->arr + arbiters->num, [](void* x, void* y) {
        return Before(static_cast<cpArbiter*>(x), static_cast<cpArbiter*>(y));
    });
}

}  // namespace

void Step(cpSpace* space, cpFloat dt) {
    // Returns before the stamp moves, so a zero step ages no contact and runs no callback.
    if (dt == 0.0) return;
    space->stamp++;
    const cpFloat prevDt = space->curr_dt;
    space->curr_dt = dt;
    cpArray* bodies = space->dynamicBodies;
    cpArray* constraints = space->constraints;
    cpArray* arbiters = space->arbiters;

    // Last step's contacts leave the contact graph, unless a sleeping body keeps them.
    for (int i = 0; i < arbiters->num; ++i) {
        auto* arb = static_cast<cpArbiter*>(arbiters->arr[i]);
        arb->state = CP_ARBITER_STATE_NORMAL;
        if (!cpBodyIsSleeping(arb->body_a) && !cpBodyIsSleeping(arb->body_b)) cpArbiterUnthread(arb);
    }
    arbiters->num = 0;

    cpSpaceLock(space);
    for (int i = 0; i < bodies->num; ++i) {
        auto* body = static_cast<cpBody*>(bodies->arr[i]);
        body->position_func(body, dt);
    }
    cpSpacePushFreshContactBuffer(space);
    cpSpatialIndexEach(space->dynamicShapes, UpdateBB, nullptr);
    cpSpatialIndexReindexQuery(space->dynamicShapes, Collide, space);
    cpSpaceUnlock(space, cpFalse);
    // Each impulse changes velocities that the next contact reads, so this order decides the
    // solved result.
    SortContacts(arbiters);

    cpSpaceProcessComponents(space, dt);

    cpSpaceLock(space);
    SeparateInOrder(space);

    const cpFloat slop = space->collisionSlop;
    // Scales the correction to the step length: a collisionBias of 0.25 with dt 0.5 gives 1 - 0.5
    // = 0.5.
    const cpFloat biasCoef = 1.0 - cpfpow(space->collisionBias, dt);
    // Runs before gravity is added below, so the bounce is taken from the velocities the bodies
    // met with.
    for (int i = 0; i < arbiters->num; ++i)
        cpArbiterPreStep(static_cast<cpArbiter*>(arbiters->arr[i]), dt, slop, biasCoef);
    for (int i = 0; i < constraints->num; ++i) {
        auto* c = static_cast<cpConstraint*>(constraints->arr[i]);
        if (c->preSolve) c->preSolve(c, space);
        c->klass->preStep(c, dt);
    }

    const cpFloat damping = cpfpow(space->damping, dt);
    const cpVect gravity = space->gravity;
    for (int i = 0; i < bodies->num; ++i) {
        auto* body = static_cast<cpBody*>(bodies->arr[i]);
        body->velocity_func(body, gravity, damping, dt);
    }

    // Rescales last step's impulses as a starting guess: from 0.02 to 0.01 gives 0.5. The first
    // step has no previous dt and starts from zero.
    const cpFloat dtCoef = prevDt == 0.0 ? 0.0 : dt / prevDt;
    for (int i = 0; i < arbiters->num; ++i)
        cpArbiterApplyCachedImpulse(static_cast<cpArbiter*>(arbiters->arr[i]), dtCoef);
    for (int i = 0; i < constraints->num; ++i) {
        auto* c = static_cast<cpConstraint*>(constraints->arr[i]);
        c->klass->applyCachedImpulse(c, dtCoef);
    }

    for (int it = 0; it < space->iterations; ++it) {
        for (int i = 0; i < arbiters->num; ++i)
            cpArbiterApplyImpulse(static_cast<cpArbiter*>(arbiters->arr[i]));
        for (int i = 0; i < constraints->num; ++i) {
            auto* c = static_cast<cpConstraint*>(constraints->arr[i]);
            c->klass->applyImpulse(c, dt);
        }
    }

    for (int i = 0; i < constraints->num; ++i) {
        auto* c = static_cast<cpConstraint*>(constraints->arr[i]);
        if (c->postSolve) c->postSolve(c, space);
    }
    for (int i = 0; i < arbiters->num; ++i) {
        auto* arb = static_cast<cpArbiter*>(arbiters->arr[i]);
        arb->handler->postSolveFunc(arb, space, arb->handler->userData);
    }
    // Only this unlock passes cpTrue, so post-step callbacks, where shapes and bodies can be
    // removed, wait until the arrays are no longer being walked.
    cpSpaceUnlock(space, cpTrue);
}

}  // namespace space_step
