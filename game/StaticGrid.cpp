#include "game/StaticGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/ChipmunkPrivate.h"

namespace static_grid {
namespace {

// A 10 × 10 field is a few hundred cells, the largest level's (120 × 120, cells
// six units wide) some 40,000; a shape far beyond the field (the border parked
// off it while it sleeps) must not make the grid larger than that.
constexpr int64_t kMaxCells = int64_t{1} << 17;
constexpr cpFloat kFarthest = 1 << 29;  // cell coordinates stay ints

// Cells from x0, y0 to x1, y1, both ends included; empty while x1 < x0.
struct Range {
    int x0, y0, x1, y1;
};

int64_t CellsIn(const Range& r) {
    return (int64_t{r.x1} - r.x0 + 1) * (int64_t{r.y1} - r.y0 + 1);
}

bool Same(const Range& a, const Range& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// The window w grown over r, if that stays within the bound. An empty window
// becomes r, or r's first cell if r alone is too large.
Range Grown(const Range& w, const Range& r) {
    if (w.x1 < w.x0) return CellsIn(r) <= kMaxCells ? r : Range{r.x0, r.y0, r.x0, r.y0};
    const Range u{std::min(w.x0, r.x0), std::min(w.y0, r.y0), std::max(w.x1, r.x1), std::max(w.y1, r.y1)};
    return CellsIn(u) <= kMaxCells ? u : w;
}

// One shape in one cell, with the first cell it stands in, so that a query
// over several of its cells meets it in one of them only.
struct Entry {
    cpShape* shape;
    int x0, y0;
};

struct Placed {
    cpShape* shape;
    cpBB bb;  // its box when it was placed
};

// Which cells hold a shape, and which cells a query looks in. A shape is
// entered by its box shrunk by a margin, a query looks over its box grown by
// the same margin: two boxes that meet still share a cell, since adding the
// same number on both sides (and rounding) keeps their order. A brick's box
// is exactly a grid cell, its edges those of its neighbours, so without the
// margin every brick would also stand in the cells beside and above it.
struct Grid {
    cpVect origin = cpvzero;
    cpFloat cell = 1.0, perCell = 1.0, margin = 0.0;
    Range window{0, 0, -1, -1};  // the cells kept, counted from the origin
    cpVect corner = cpvzero;     // the window's lower left
    int columns = 0, rows = 0;
    std::vector<std::vector<Entry>> cells;  // rows × columns, the window's lower left first
    // Block x, y: every shape in cells x to x + 1, y to y + 1, once. A ball's box is
    // smaller than a cell, so it covers at most such a block: one list to look at.
    std::vector<std::vector<cpShape*>> blocks;
    std::unordered_map<cpHashValue, Placed> placed;

    // The cell of v counted from the origin, to decide how large the window grows.
    int FromOrigin(cpFloat v, cpFloat o) const {
        const cpFloat c = std::floor((v - o) * perCell);
        if (!(c > -kFarthest)) return -static_cast<int>(kFarthest);  // also NaN, which meets nothing
        return c < kFarthest ? static_cast<int>(c) : static_cast<int>(kFarthest);
    }
    Range FromOrigin(const cpBB& bb) const {
        return {FromOrigin(bb.l, origin.x), FromOrigin(bb.b, origin.y), FromOrigin(bb.r, origin.x),
                FromOrigin(bb.t, origin.y)};
    }
    // The window's column or row of v. Values beyond the window fold onto its
    // edge: the mapping only keeps their order, which is all the rule above needs.
    static int Within(cpFloat v, cpFloat edge, cpFloat perCell, int count) {
        const cpFloat c = (v - edge) * perCell;
        if (!(c > 0.0)) return 0;  // also NaN
        return c < count ? static_cast<int>(c) : count - 1;
    }
    Range CellsOfShape(const cpBB& bb) const {
        const Range r{Within(bb.l + margin, corner.x, perCell, columns),
                      Within(bb.b + margin, corner.y, perCell, rows),
                      Within(bb.r - margin, corner.x, perCell, columns),
                      Within(bb.t - margin, corner.y, perCell, rows)};
        // A shape narrower than the margins keeps the cell of its lower left.
        return {r.x0, r.y0, std::max(r.x0, r.x1), std::max(r.y0, r.y1)};
    }
    Range CellsOfQuery(const cpBB& bb) const {
        return {Within(bb.l - margin, corner.x, perCell, columns),
                Within(bb.b - margin, corner.y, perCell, rows),
                Within(bb.r + margin, corner.x, perCell, columns),
                Within(bb.t + margin, corner.y, perCell, rows)};
    }
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x);
    }
    std::vector<Entry>& At(int x, int y) { return cells[Index(x, y)]; }
    // The blocks that hold a shape in cells r: those starting one cell before it, or in it.
    static Range BlocksOver(const Range& r) {
        return {std::max(r.x0 - 1, 0), std::max(r.y0 - 1, 0), r.x1, r.y1};
    }

    void Enter(const Placed& p) {
        const Range r = CellsOfShape(p.bb);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) At(x, y).push_back(Entry{p.shape, r.x0, r.y0});
        const Range b = BlocksOver(r);
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x) blocks[Index(x, y)].push_back(p.shape);
    }
    void Leave(const Placed& p) {
        const Range r = CellsOfShape(p.bb);
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x) {
                std::vector<Entry>& here = At(x, y);
                auto it = std::find_if(here.begin(), here.end(),
                                       [&](const Entry& e) { return e.shape == p.shape; });
                if (it == here.end()) continue;
                *it = here.back();
                here.pop_back();
            }
        }
        const Range b = BlocksOver(r);
        for (int y = b.y0; y <= b.y1; ++y) {
            for (int x = b.x0; x <= b.x1; ++x) {
                std::vector<cpShape*>& block = blocks[Index(x, y)];
                auto it = std::find(block.begin(), block.end(), p.shape);
                if (it == block.end()) continue;
                *it = block.back();
                block.pop_back();
            }
        }
    }
    // Lays every shape out again over the window w.
    void Rebuild(const Range& w) {
        window = w;
        corner = cpv(origin.x + w.x0 * cell, origin.y + w.y0 * cell);
        columns = w.x1 - w.x0 + 1;
        rows = w.y1 - w.y0 + 1;
        cells.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), {});
        blocks.assign(cells.size(), {});
        for (const auto& [id, p] : placed) Enter(p);
    }
    void Place(cpShape* shape, cpHashValue id) {
        Unplace(id);
        const Placed p{shape, shape->bb};
        const Range w = Grown(window, FromOrigin(p.bb));
        if (columns == 0 || !Same(w, window)) Rebuild(w);
        Enter(p);
        placed[id] = p;
    }
    void Unplace(cpHashValue id) {
        auto it = placed.find(id);
        if (it == placed.end()) return;
        Leave(it->second);
        placed.erase(it);
    }
};

// What the space holds: Chipmunk's index header first, then the wrapped hash and the grid.
struct Header {
    cpSpatialIndex base;
    cpSpatialIndex* inner;
    Grid* grid;
};

Header* HeaderOf(cpSpatialIndex* index) {
    return reinterpret_cast<Header*>(index);
}
Grid& GridOf(cpSpatialIndex* index) {
    return *HeaderOf(index)->grid;
}
cpSpatialIndex* Inner(cpSpatialIndex* index) {
    return HeaderOf(index)->inner;
}

// --- The class functions --------------------------------------------------

void Destroy(cpSpatialIndex* index) {
    Header* h = HeaderOf(index);
    cpSpatialIndexFree(h->inner);
    delete h->grid;
    h->inner = nullptr;
    h->grid = nullptr;
}

int Count(cpSpatialIndex* index) {
    return cpSpatialIndexCount(Inner(index));
}

void Each(cpSpatialIndex* index, cpSpatialIndexIteratorFunc func, void* data) {
    cpSpatialIndexEach(Inner(index), func, data);
}

cpBool Contains(cpSpatialIndex* index, void* obj, cpHashValue hashid) {
    return cpSpatialIndexContains(Inner(index), obj, hashid);
}

// Chipmunk's hash leaves a removed shape's entries in its cells until a query
// passes there; the grid answers every box query, so the hash would collect
// them for ever and every insertion would walk them. A query of its own over
// where the shape was clears them (the hash skips the asker itself, so it must
// not be a null pointer like a cleared entry).
void Sweep(cpSpatialIndex* inner, const cpBB& where) {
    cpSpatialIndexQuery(
        inner, inner, where, [](void*, void*, cpCollisionID id, void*) { return id; }, nullptr);
}

void Insert(cpSpatialIndex* index, void* obj, cpHashValue hashid) {
    cpSpatialIndexInsert(Inner(index), obj, hashid);
    GridOf(index).Place(static_cast<cpShape*>(obj), hashid);
}

void Remove(cpSpatialIndex* index, void* obj, cpHashValue hashid) {
    cpSpatialIndexRemove(Inner(index), obj, hashid);
    Grid& g = GridOf(index);
    auto it = g.placed.find(hashid);
    if (it == g.placed.end() || it->second.shape != obj) return;
    const cpBB was = it->second.bb;
    g.Unplace(hashid);
    Sweep(Inner(index), was);
}

// The boxes were updated before these are called (cpSpaceReindexStatic, cpSpaceReindexShape).
void Reindex(cpSpatialIndex* index) {
    cpSpatialIndexReindex(Inner(index));
    Grid& g = GridOf(index);
    if (g.placed.empty()) return;
    Range w = g.window;
    for (auto& [id, p] : g.placed) {
        p.bb = p.shape->bb;
        w = Grown(w, g.FromOrigin(p.bb));
    }
    g.Rebuild(w);
}

void ReindexObject(cpSpatialIndex* index, void* obj, cpHashValue hashid) {
    cpSpatialIndexReindexObject(Inner(index), obj, hashid);
    Grid& g = GridOf(index);
    auto it = g.placed.find(hashid);
    if (it == g.placed.end() || it->second.shape != obj) return;  // the space asks both indexes
    const cpBB was = it->second.bb;
    g.Unplace(hashid);
    g.Place(static_cast<cpShape*>(obj), hashid);
    Sweep(Inner(index), was);  // the hash re-entered the shape and left its old entries
}

void ReindexQuery(cpSpatialIndex* index, cpSpatialIndexQueryFunc func, void* data) {
    cpSpatialIndexReindexQuery(Inner(index), func, data);
}

// The shapes whose boxes meet bb, each once: from the one block a box of up to
// two cells each way lies in (every ball's), else from every cell it covers.
void Query(cpSpatialIndex* index, void* obj, cpBB bb, cpSpatialIndexQueryFunc func, void* data) {
    Grid& g = GridOf(index);
    // An inside-out box (or one not a number) covers no cell, as in the hash.
    if (g.columns == 0 || !(bb.l <= bb.r && bb.b <= bb.t)) return;
    const Range q = g.CellsOfQuery(bb);
    if (q.x1 - q.x0 <= 1 && q.y1 - q.y0 <= 1) {
        for (cpShape* shape : g.blocks[g.Index(q.x0, q.y0)])
            if (shape != obj && cpBBIntersects(bb, shape->bb)) func(obj, shape, 0, data);
        return;
    }
    for (int y = q.y0; y <= q.y1; ++y) {
        for (int x = q.x0; x <= q.x1; ++x) {
            for (const Entry& e : g.At(x, y)) {
                if (std::max(e.x0, q.x0) != x || std::max(e.y0, q.y0) != y) continue;  // met before
                if (e.shape != obj && cpBBIntersects(bb, e.shape->bb)) func(obj, e.shape, 0, data);
            }
        }
    }
}

// A ray meets the shapes in the hash's order, nearest cells first: where two
// are hit at the same distance, the first one found is the answer.
void SegmentQuery(cpSpatialIndex* index, void* obj, cpVect a, cpVect b, cpFloat tExit,
                  cpSpatialIndexSegmentQueryFunc func, void* data) {
    cpSpatialIndexSegmentQuery(Inner(index), obj, a, b, tExit, func, data);
}

cpSpatialIndexClass g_class = {
    Destroy, Count, Each, Contains, Insert, Remove, Reindex, ReindexObject, ReindexQuery, Query, SegmentQuery,
};

void PlaceShape(void* obj, void* grid) {
    auto* shape = static_cast<cpShape*>(obj);
    static_cast<Grid*>(grid)->Place(shape, shape->hashid);
}

const Grid* Installed(const cpSpace* space) {
    if (!space || !space->staticShapes || space->staticShapes->klass != &g_class) return nullptr;
    return HeaderOf(space->staticShapes)->grid;
}

}  // namespace

void Install(cpSpace* space, cpVect origin, cpFloat cell) {
    cpSpatialIndex* current = space->staticShapes;
    cpSpatialIndex* dynamic = current->dynamicIndex;
    cpSpatialIndex* inner = current;
    if (current->klass == &g_class) {
        // Installed before: the new grid wraps the same hash.
        Header* old = HeaderOf(current);
        inner = old->inner;
        old->inner = nullptr;
        delete old->grid;
        old->grid = nullptr;
        cpfree(old);
    }
    inner->dynamicIndex = nullptr;

    auto* grid = new Grid();
    grid->origin = origin;
    grid->cell = cell >= 1.0 ? cell : 1.0;
    grid->perCell = 1.0 / grid->cell;
    grid->margin = grid->cell / 64.0;  // far above the rounding of brick positions, far below a cell
    // Chipmunk frees an index header with its own free(), so it comes from its allocator.
    auto* header = static_cast<Header*>(cpcalloc(1, sizeof(Header)));
    cpSpatialIndexInit(&header->base, &g_class, inner->bbfunc, nullptr);
    header->inner = inner;
    header->grid = grid;
    // The moving shapes' index keeps asking its static partner, now the grid.
    header->base.dynamicIndex = dynamic;
    if (dynamic) dynamic->staticIndex = &header->base;
    cpSpatialIndexEach(inner, PlaceShape, grid);
    space->staticShapes = &header->base;
}

bool IsInstalled(const cpSpace* space) {
    return Installed(space) != nullptr;
}

int Columns(const cpSpace* space) {
    const Grid* g = Installed(space);
    return g ? g->columns : 0;
}

int Rows(const cpSpace* space) {
    const Grid* g = Installed(space);
    return g ? g->rows : 0;
}

int CellsHolding(const cpSpace* space, const cpShape* shape) {
    const Grid* g = Installed(space);
    if (!g) return 0;
    int n = 0;
    for (const std::vector<Entry>& cell : g->cells)
        n += static_cast<int>(
            std::count_if(cell.begin(), cell.end(), [&](const Entry& e) { return e.shape == shape; }));
    return n;
}

}  // namespace static_grid
