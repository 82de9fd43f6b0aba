#include "game/FieldIndex.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "game/ChipmunkPrivate.h"

namespace field_index {
namespace {

struct Entry {
    cpShape* shape;
    cpHashValue hashid;
};

// Where an entry lives: which list and its place in it.
struct Place {
    bool swarm;
    size_t at;
};

struct Lists {
    cpBitmask swarmCategories = 0;
    std::vector<Entry> swarm;   // never paired with each other
    std::vector<Entry> others;  // paired with everything
    std::unordered_map<cpHashValue, Place> places;
};

// What the space holds: Chipmunk's index header first, then our lists.
struct Header {
    cpSpatialIndex base;
    Lists* lists;
};

Lists* Of(cpSpatialIndex* index) {
    return reinterpret_cast<Header*>(index)->lists;
}

bool InSwarm(const Lists& fi, const cpShape* shape) {
    const cpShapeFilter& f = shape->filter;
    return (f.categories & ~fi.swarmCategories) == 0 && (f.mask & fi.swarmCategories) == 0;
}

std::vector<Entry>& ListOf(Lists& fi, bool swarm) {
    return swarm ? fi.swarm : fi.others;
}

void Append(Lists& fi, const Entry& e, bool swarm) {
    std::vector<Entry>& list = ListOf(fi, swarm);
    fi.places[e.hashid] = Place{swarm, list.size()};
    list.push_back(e);
}

// Takes the entry at place out of its list; the last entry moves into its slot.
Entry Take(Lists& fi, Place place) {
    std::vector<Entry>& list = ListOf(fi, place.swarm);
    const Entry e = list[place.at];
    if (place.at + 1 != list.size()) {
        list[place.at] = list.back();
        fi.places[list[place.at].hashid].at = place.at;
    }
    list.pop_back();
    return e;
}

// A shape whose filter changed since the last step moves to the list it now belongs in.
void Reclassify(Lists& fi) {
    for (bool swarm : {true, false}) {
        std::vector<Entry>& list = ListOf(fi, swarm);
        for (size_t i = 0; i < list.size();) {
            if (InSwarm(fi, list[i].shape) == swarm) {
                ++i;
                continue;
            }
            const Entry e = Take(fi, Place{swarm, i});
            Append(fi, e, !swarm);
        }
    }
}

// --- The class functions --------------------------------------------------

void Destroy(cpSpatialIndex* index) {
    delete Of(index);
    reinterpret_cast<Header*>(index)->lists = nullptr;
}

int Count(cpSpatialIndex* index) {
    const Lists& fi = *Of(index);
    return static_cast<int>(fi.swarm.size() + fi.others.size());
}

void Each(cpSpatialIndex* index, cpSpatialIndexIteratorFunc func, void* data) {
    Lists& fi = *Of(index);
    for (const Entry& e : fi.swarm) func(e.shape, data);
    for (const Entry& e : fi.others) func(e.shape, data);
}

cpBool Contains(cpSpatialIndex* index, void* obj, cpHashValue hashid) {
    Lists& fi = *Of(index);
    auto it = fi.places.find(hashid);
    return it != fi.places.end() && ListOf(fi, it->second.swarm)[it->second.at].shape == obj;
}

void Insert(cpSpatialIndex* index, void* obj, cpHashValue hashid) {
    Lists& fi = *Of(index);
    auto* shape = static_cast<cpShape*>(obj);
    Append(fi, Entry{shape, hashid}, InSwarm(fi, shape));
}

void Remove(cpSpatialIndex* index, void* obj, cpHashValue hashid) {
    Lists& fi = *Of(index);
    auto it = fi.places.find(hashid);
    if (it == fi.places.end() || ListOf(fi, it->second.swarm)[it->second.at].shape != obj) return;
    const Place place = it->second;
    fi.places.erase(it);
    Take(fi, place);
}

// Bounding boxes are read when they are needed, so there is nothing to redo.
void Reindex(cpSpatialIndex*) {}
void ReindexObject(cpSpatialIndex*, void*, cpHashValue) {}

void ReindexQuery(cpSpatialIndex* index, cpSpatialIndexQueryFunc func, void* data) {
    Lists& fi = *Of(index);
    Reclassify(fi);
    cpSpatialIndex* statics = index->staticIndex;
    const bool anyStatic = statics && cpSpatialIndexCount(statics) > 0;
    const size_t n = fi.others.size();
    for (const Entry& s : fi.swarm) {
        const cpBB bb = s.shape->bb;
        for (size_t j = 0; j < n; ++j) {
            cpShape* other = fi.others[j].shape;
            if (cpBBIntersects(bb, other->bb)) func(s.shape, other, 0, data);
        }
        if (anyStatic) cpSpatialIndexQuery(statics, s.shape, bb, func, data);
    }
    for (size_t i = 0; i < n; ++i) {
        cpShape* a = fi.others[i].shape;
        const cpBB bb = a->bb;
        for (size_t j = i + 1; j < n; ++j) {
            cpShape* b = fi.others[j].shape;
            if (cpBBIntersects(bb, b->bb)) func(a, b, 0, data);
        }
        if (anyStatic) cpSpatialIndexQuery(statics, a, bb, func, data);
    }
}

void Query(cpSpatialIndex* index, void* obj, cpBB bb, cpSpatialIndexQueryFunc func, void* data) {
    Lists& fi = *Of(index);
    for (const std::vector<Entry>* list : {&fi.swarm, &fi.others})
        for (const Entry& e : *list)
            if (e.shape != obj && cpBBIntersects(bb, e.shape->bb)) func(obj, e.shape, 0, data);
}

// Every shape is offered, nearest or not: a swept query (a segment with a
// radius) may hit a shape whose box the bare segment misses, and the callback
// tests the shape itself. The callback's answer only shortens the segment.
void SegmentQuery(cpSpatialIndex* index, void* obj, cpVect, cpVect, cpFloat tExit,
                  cpSpatialIndexSegmentQueryFunc func, void* data) {
    Lists& fi = *Of(index);
    for (const std::vector<Entry>* list : {&fi.swarm, &fi.others})
        for (const Entry& e : *list) tExit = cpfmin(tExit, func(obj, e.shape, data));
}

cpSpatialIndexClass g_class = {
    Destroy, Count, Each, Contains, Insert, Remove, Reindex, ReindexObject, ReindexQuery, Query, SegmentQuery,
};

void CopyInto(void* obj, void* data) {
    auto* shape = static_cast<cpShape*>(obj);
    Insert(static_cast<cpSpatialIndex*>(data), shape, shape->hashid);
}

cpBB ShapeBB(void* obj) {
    return static_cast<cpShape*>(obj)->bb;
}

const Lists* Installed(const cpSpace* space) {
    if (!space || !space->dynamicShapes || space->dynamicShapes->klass != &g_class) return nullptr;
    return Of(space->dynamicShapes);
}

}  // namespace

void Install(cpSpace* space, cpBitmask swarm) {
    cpSpatialIndex* old = space->dynamicShapes;
    cpSpatialIndex* statics = space->staticShapes;
    // Chipmunk frees an index header with its own free(), so it comes from its allocator.
    auto* header = static_cast<Header*>(cpcalloc(1, sizeof(Header)));
    header->lists = new Lists();
    header->lists->swarmCategories = swarm;
    if (statics) statics->dynamicIndex = nullptr;  // the new index becomes its partner
    cpSpatialIndexInit(&header->base, &g_class, old ? old->bbfunc : ShapeBB, statics);
    if (old) {
        cpSpatialIndexEach(old, CopyInto, &header->base);
        cpSpatialIndexFree(old);
    }
    space->dynamicShapes = &header->base;
}

bool IsInstalled(const cpSpace* space) {
    return Installed(space) != nullptr;
}

int SwarmCount(const cpSpace* space) {
    const Lists* fi = Installed(space);
    return fi ? static_cast<int>(fi->swarm.size()) : 0;
}

int OtherCount(const cpSpace* space) {
    const Lists* fi = Installed(space);
    return fi ? static_cast<int>(fi->others.size()) : 0;
}

}  // namespace field_index
