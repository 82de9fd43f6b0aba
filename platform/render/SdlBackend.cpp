// The SDL_Renderer backend: a window's GPU or software renderer, or the
// software renderer on an offscreen surface (the headless run, the tests and
// the screenshots). SDL's software renderer draws a rectangle copy or fill many
// times faster than the same quad as triangles, so there an axis-aligned quad
// of one colour goes out as SDL_RenderCopy (a texture) or SDL_RenderFillRect
// (a solid colour) instead, and a turned one as SDL_RenderCopyEx. There, a
// textured rectangle is drawn from a copy at its drawn size, turn and tint
// (SpriteCache), so SDL blits it unscaled and untinted; and a window, which
// keeps what it showed, gets only the parts of a frame redrawn that can differ
// from the last (FrameDamage).
#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/detail/FrameDamage.h"
#include "platform/render/detail/RenderBackend.h"
#include "platform/render/detail/SpriteCache.h"

namespace pf {
namespace detail {
namespace {

inline SDL_BlendMode toSdl(BlendMode b) {
    return b == BlendMode::ADDITIVE ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

inline SDL_Texture* sdlTexture(uintptr_t handle) {
    return reinterpret_cast<SDL_Texture*>(handle);
}

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
// SDL's software rasterizer overflows on vertices a million pixels away (a
// particle file asking for such sizes crashed it); nothing meant to be seen
// lies that far out, so a mesh beyond this many pixels is left out there.
constexpr float kSoftwareReachPx = 16384.f;
// How far a corner may be off the rectangle, in pixels, and a texel edge off a whole texel.
constexpr float kRectSlack = 1e-3f;
// Sprite copies kept, in frames' worth of bytes: a screen's sprites and the
// turned copies of its spinning balls fit many times over.
constexpr size_t kCopyFrames = 8;
constexpr size_t kCopyMinBytes = size_t{4} << 20;
// Pixels of copies a window frame may make before drawing the rest of its new
// sprites the plain way for a frame: a screen that opens, or a sprite that
// grows and shrinks every frame, must not stall the frame.
constexpr int64_t kWindowMakeBudget = 400000;

SDL_Vertex toSdl(const PixelVertex& v) {
    SDL_Vertex s;
    s.position = SDL_FPoint{v.x, v.y};
    s.color = SDL_Color{v.r, v.g, v.b, v.a};
    s.tex_coord = SDL_FPoint{v.u, v.v};
    return s;
}

bool sameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A quad's four corners share one colour, as a rectangle copy or fill takes it.
bool oneColor(const SDL_Vertex* q) {
    for (int i = 1; i < 4; ++i)
        if (!sameColor(q[i].color, q[0].color)) return false;
    return true;
}

// A texel coordinate that lies on a whole texel, as a rectangle copy needs it.
bool wholeTexel(float t, int& out) {
    const float r = std::floor(t + 0.5f);
    if (std::fabs(t - r) > kRectSlack) return false;
    out = static_cast<int>(r);
    return true;
}

// SDL's software renderer turns two triangles sharing an edge into one
// rectangle copy when they look like an axis-aligned quad, and loses a quarter
// turn on the way (its copy cannot swap the texture's axes). A quad whose
// texture runs across its edges is given as two separate triangles instead.
bool texturesAcross(const SDL_Vertex* v) {
    const float dx = v[1].position.x - v[0].position.x, dy = v[1].position.y - v[0].position.y;
    const float du = v[1].tex_coord.x - v[0].tex_coord.x, dv = v[1].tex_coord.y - v[0].tex_coord.y;
    return (std::fabs(dx) >= std::fabs(dy)) != (std::fabs(du) >= std::fabs(dv));
}

/// One rectangle call: a fill, or a copy of a texel rectangle, perhaps mirrored or turned.
struct RectCall {
    bool fill = false;
    SDL_Texture* texture = nullptr;
    float dstX = 0.f, dstY = 0.f, dstW = 0.f, dstH = 0.f;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    SDL_Color color{255, 255, 255, 255};
    int flip = 0;
    double angle = 0.0;  // a turned copy: degrees clockwise about the rectangle's centre

    /// The texel rectangle and flips, from the texture coordinates (0 to 1) at the
    /// left and right edges and the top and bottom; false unless each lies on a
    /// whole texel of texture and the rectangle has an area.
    bool setTexels(const Texture& texture, float uLeft, float uRight, float vTop, float vBottom) {
        const float tw = static_cast<float>(texture.getPixelsWide()),
                    th = static_cast<float>(texture.getPixelsHigh());
        int u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        if (!wholeTexel(uLeft * tw, u0) || !wholeTexel(uRight * tw, u1) || !wholeTexel(vTop * th, v0) ||
            !wholeTexel(vBottom * th, v1) || u0 == u1 || v0 == v1)
            return false;
        srcX = std::min(u0, u1);
        srcY = std::min(v0, v1);
        srcW = std::abs(u1 - u0);
        srcH = std::abs(v1 - v0);
        flip = (u0 > u1 ? SDL_FLIP_HORIZONTAL : 0) | (v0 > v1 ? SDL_FLIP_VERTICAL : 0);
        return true;
    }
};

// A quad (four pixel-space corners in corner order) as one axis-aligned
// rectangle call; false when only triangles draw it right.
bool asRect(const Batch& batch, const SDL_Vertex* q, RectCall& out) {
    if (!oneColor(q)) return false;
    float x0 = q[0].position.x, x1 = x0, y0 = q[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, q[i].position.x);
        x1 = std::max(x1, q[i].position.x);
        y0 = std::min(y0, q[i].position.y);
        y1 = std::max(y1, q[i].position.y);
    }
    if (x1 - x0 <= kRectSlack || y1 - y0 <= kRectSlack) return false;
    // Each corner on its own corner of the box: [left/right][top/bottom].
    const SDL_Vertex* at[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint& p = q[i].position;
        const int cx = std::fabs(p.x - x0) <= kRectSlack ? 0 : std::fabs(p.x - x1) <= kRectSlack ? 1 : -1;
        const int cy = std::fabs(p.y - y0) <= kRectSlack ? 0 : std::fabs(p.y - y1) <= kRectSlack ? 1 : -1;
        if (cx < 0 || cy < 0 || at[cx][cy]) return false;
        at[cx][cy] = &q[i];
    }
    RectCall r;
    // Whole pixels, as the triangles would cover them (pixel centres inside).
    r.dstX = std::floor(x0 + 0.5f);
    r.dstY = std::floor(y0 + 0.5f);
    r.dstW = std::floor(x1 + 0.5f) - r.dstX;
    r.dstH = std::floor(y1 + 0.5f) - r.dstY;
    r.color = q[0].color;
    if (batch.solid) {
        r.fill = true;
    } else {
        // The texture must run along the box's edges: u across, v down (no quarter turn).
        const SDL_FPoint &lt = at[0][0]->tex_coord, &rt = at[1][0]->tex_coord, &lb = at[0][1]->tex_coord,
                         &rb = at[1][1]->tex_coord;
        if (lt.x != lb.x || rt.x != rb.x || lt.y != rt.y || lb.y != rb.y) return false;
        if (!r.setTexels(*batch.texture, lt.x, rt.x, lt.y, lb.y)) return false;
        r.texture = sdlTexture(batch.gpu);
        // Drawn at its own size (a text, an unscaled image): texel for pixel, never
        // stretched by the pixel its rounded edges gained or lost.
        if (std::fabs((x1 - x0) - static_cast<float>(r.srcW)) < 0.5f) r.dstW = static_cast<float>(r.srcW);
        if (std::fabs((y1 - y0) - static_cast<float>(r.srcH)) < 0.5f) r.dstH = static_cast<float>(r.srcH);
    }
    out = r;
    return true;
}

// A textured quad that is a turned rectangle as one turned copy; false when it is not one.
bool asTurnedRect(const Batch& batch, const SDL_Vertex* q, RectCall& out) {
    if (batch.solid || !oneColor(q)) return false;
    // Corners in the order bottom-left, bottom-right, top-right, top-left: a
    // rectangle when its sides meet square and the fourth corner closes it.
    const float ax = q[1].position.x - q[0].position.x, ay = q[1].position.y - q[0].position.y;  // along
    const float ux = q[3].position.x - q[0].position.x, uy = q[3].position.y - q[0].position.y;  // up
    const float w = std::sqrt(ax * ax + ay * ay), h = std::sqrt(ux * ux + uy * uy);
    if (w < 1.f || h < 1.f) return false;
    const float slack = kRectSlack * 10.f * std::max(w, h);
    if (std::fabs(ax * ux + ay * uy) > slack * std::max(w, h) ||
        std::fabs(q[0].position.x + ax + ux - q[2].position.x) > slack ||
        std::fabs(q[0].position.y + ay + uy - q[2].position.y) > slack)
        return false;
    // Up must be a quarter turn counter-clockwise from along on the screen (y down),
    // and the texture must run along the sides: u along, v up.
    if (ax * uy - ay * ux >= 0.f) return false;
    const SDL_FPoint &bl = q[0].tex_coord, &br = q[1].tex_coord, &tr = q[2].tex_coord, &tl = q[3].tex_coord;
    if (bl.y != br.y || tl.y != tr.y || bl.x != tl.x || br.x != tr.x) return false;
    RectCall r;
    if (!r.setTexels(*batch.texture, bl.x, br.x, tl.y, bl.y)) return false;
    r.texture = sdlTexture(batch.gpu);
    const float cx = 0.5f * (q[0].position.x + q[2].position.x),
                cy = 0.5f * (q[0].position.y + q[2].position.y);
    r.dstX = cx - 0.5f * w;
    r.dstY = cy - 0.5f * h;
    r.dstW = w;
    r.dstH = h;
    r.angle = std::atan2(ay, ax) * 57.29577951308232;
    r.color = q[0].color;
    out = r;
    return true;
}

// A GPU shows itself as a DRM device (Mesa, AMD, Intel) or an NVIDIA device.
bool hasGpuDevice() {
    struct stat st {};
    for (const char* path : {"/dev/dri/renderD128", "/dev/dri/card0", "/dev/dri/card1", "/dev/nvidia0"})
        if (::stat(path, &st) == 0) return true;
    return false;
}

class SdlBackend final : public RenderBackend {
public:
    SdlBackend(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer)
        : window_(window), surface_(surface), renderer_(renderer) {
        SDL_RendererInfo info;
        const bool known = SDL_GetRendererInfo(renderer_, &info) == 0;
        software_ = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // The software renderer names the flag too, but its window copy never waits for the display.
        vsync_ = known && window_ && !software_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ~SdlBackend() override {
        sprites_.reset();                // its copies are textures of renderer_
        SDL_DestroyRenderer(renderer_);  // with every texture made on it
        if (surface_) SDL_FreeSurface(surface_);
    }

    void outputSize(int& w, int& h) const override { SDL_GetRendererOutputSize(renderer_, &w, &h); }
    bool hasVsync() const override { return vsync_; }
    bool isSoftware() const override { return software_; }
    bool keepsShownFrame() const override { return window_ != nullptr; }
    void setRectPaths(bool on) override {
        if (on != rectPaths_) damage_.forget();  // the shown frame was drawn the other way
        rectPaths_ = on;
    }
    void invalidate() override { damage_.forget(); }

    uintptr_t createTexture(const Texture& texture) override {
        SDL_Surface* pixels = const_cast<SDL_Surface*>(texture.getSurface());
        // The software renderer blits a texture of the target's format without converting each pixel.
        SDL_Surface* native =
            software_ ? SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, native ? native : pixels);
        if (native) SDL_FreeSurface(native);
        if (!t) return 0;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // The software renderer samples triangles at the nearest texel; its rectangle
        // copies do the same, so a quad looks alike whichever way it is drawn.
        SDL_SetTextureScaleMode(t, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        return reinterpret_cast<uintptr_t>(t);
    }
    void destroyTexture(uintptr_t handle) override {
        if (sprites_) sprites_->dropSource(handle);
        SDL_DestroyTexture(sdlTexture(handle));
    }

    FrameStats draw(const Frame& frame) override;
    bool readPixels(const Frame& frame, void* rgba, int pitch) override;
    void present() override {
        if (window_) SDL_RenderPresent(renderer_);
    }

private:
    /// Clears the target and draws every batch.
    void drawAll(const Frame& frame, FrameStats& stats);
    /// Draws the part of the frame inside area over what the target shows.
    void drawArea(const Frame& frame, const PixelRect& area, FrameStats& stats);
    /// Draws the meshes of batch, geometry and rectangle calls in their order;
    /// with area, only those that touch it (their bounds from damage_).
    void drawBatch(const Frame& frame, const Batch& batch, FrameStats& stats,
                   const PixelRect* area = nullptr);
    /// Sends the geometry gathered so far as one call.
    void flushRun(const Batch& batch, FrameStats& stats);
    void drawRect(const Batch& batch, const RectCall& r, FrameStats& stats);
    /// Draws a textured rectangle from its copy; false when there is none to be had this frame.
    bool drawCopy(const Batch& batch, const RectCall& r);
    /// Keeps the sprite copies to the output's size.
    void fitCopies(int w, int h);
    void countTexture(SDL_Texture* t, FrameStats& stats) {
        if (t != lastTexture_) ++stats.textureBinds;
        lastTexture_ = t;
    }

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen target
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    bool vsync_ = false;
    bool rectPaths_ = true;
    SDL_Texture* lastTexture_ = nullptr;
    std::unique_ptr<SpriteCache> sprites_;  // the software renderer's sprite copies
    int copiesW_ = 0, copiesH_ = 0;         // the output size they were made for
    int64_t makeBudget_ = 0;                // pixels of copies this frame may still make
    FrameDamage damage_;                    // what a window shows, to redraw only what changed
    std::vector<PixelRect> areas_;
    // The geometry run being gathered; kept between frames so a steady frame allocates nothing.
    std::vector<SDL_Vertex> run_;
    std::vector<int> runIndices_;
};

void SdlBackend::fitCopies(int w, int h) {
    if (!software_) return;
    if (!sprites_ || w != copiesW_ || h != copiesH_) {
        const size_t frameBytes = static_cast<size_t>(std::max(w, 1)) * std::max(h, 1) * 4;
        sprites_ =
            std::make_unique<SpriteCache>(renderer_, std::max(kCopyMinBytes, kCopyFrames * frameBytes));
        copiesW_ = w;
        copiesH_ = h;
    }
    // Offscreen frames are looked at (screenshots, tests): every sprite from its copy.
    makeBudget_ = window_ ? kWindowMakeBudget : INT64_MAX;
}

FrameStats SdlBackend::draw(const Frame& frame) {
    FrameStats stats;
    fitCopies(frame.width, frame.height);
    // A window on the software renderer keeps its pixels between frames: only
    // what changed is drawn again. A GPU's back buffer is undefined after present.
    // A window resized into another shape has bars round its view: drawn whole.
    if (!window_ || !software_ || frame.hasBars()) {
        damage_.forget();
        drawAll(frame, stats);
        return stats;
    }
    damage_.measure(frame);
    if (damage_.damage(areas_)) {
        for (const PixelRect& area : areas_) drawArea(frame, area, stats);
    } else {
        drawAll(frame, stats);
    }
    damage_.keep();
    return stats;
}

void SdlBackend::drawAll(const Frame& frame, FrameStats& stats) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The view's offset is in the vertices, never SDL's viewport or logical size:
    // SDL 2.26's software renderer scales a turned copy's destination after adding
    // the viewport's offset, which drew a spinning ball the bar's width × (scale − 1)
    // off its place.
    const SDL_Rect view{frame.viewX, frame.viewY, frame.viewW, frame.viewH};
    const bool bars = frame.hasBars();
    if (bars) {
        // Black bars round the view, and nothing drawn past the view shows on them.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, frame.clear.r, frame.clear.g, frame.clear.b, frame.clear.a);
        SDL_RenderFillRect(renderer_, &view);
        SDL_RenderSetClipRect(renderer_, &view);
    } else {
        SDL_SetRenderDrawColor(renderer_, frame.clear.r, frame.clear.g, frame.clear.b, frame.clear.a);
        SDL_RenderClear(renderer_);
    }
    lastTexture_ = nullptr;
    bool clipOn = false;
    for (const Batch& b : *frame.batches) {
        if (b.indexCount <= 0) continue;
        if (b.clipped) {
            SDL_Rect rc{b.clipX, b.clipY, b.clipW, b.clipH};
            if (bars && !SDL_IntersectRect(&rc, &view, &rc)) continue;
            if (rc.w <= 0 || rc.h <= 0) continue;
            SDL_RenderSetClipRect(renderer_, &rc);
            clipOn = true;
        } else if (clipOn) {
            SDL_RenderSetClipRect(renderer_, bars ? &view : nullptr);
            clipOn = false;
        }
        drawBatch(frame, b, stats);
    }
    if (clipOn || bars) SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlBackend::drawArea(const Frame& frame, const PixelRect& area, FrameStats& stats) {
    // Clearing ignores the clip rectangle: the background goes in as a fill that replaces.
    const SDL_Rect whole{area.x, area.y, area.w, area.h};
    SDL_RenderSetClipRect(renderer_, &whole);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, frame.clear.r, frame.clear.g, frame.clear.b, frame.clear.a);
    SDL_RenderFillRect(renderer_, &whole);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    lastTexture_ = nullptr;
    for (const Batch& b : *frame.batches) {
        if (b.indexCount <= 0) continue;
        PixelRect clip = area;
        if (b.clipped) clip = clip.intersection(PixelRect{b.clipX, b.clipY, b.clipW, b.clipH});
        if (clip.empty()) continue;
        const SDL_Rect rc{clip.x, clip.y, clip.w, clip.h};
        SDL_RenderSetClipRect(renderer_, &rc);
        drawBatch(frame, b, stats, &clip);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlBackend::drawBatch(const Frame& frame, const Batch& batch, FrameStats& stats, const PixelRect* area) {
    const std::vector<PixelVertex>& vertices = *frame.vertices;
    const std::vector<int>& indices = *frame.indices;
    run_.clear();
    runIndices_.clear();
    for (int mi = batch.firstMesh; mi < batch.firstMesh + batch.meshCount; ++mi) {
        const Mesh& m = (*frame.meshes)[static_cast<size_t>(mi)];
        const PixelVertex* v = vertices.data() + m.firstVertex;
        const int* idx = indices.data() + m.firstIndex;
        const int local = m.firstVertex - batch.firstVertex;  // the mesh's indices count from its batch
        if (area && !damage_.bounds(mi).intersects(*area)) continue;
        if (software_) {
            bool far = false;
            for (int i = 0; i < m.vertexCount && !far; ++i)
                far = !(std::fabs(v[i].x) <= kSoftwareReachPx && std::fabs(v[i].y) <= kSoftwareReachPx);
            if (far) continue;
        }
        const bool quad = m.vertexCount == 4 && m.indexCount == 6;
        if (software_ && rectPaths_ && quad) {
            bool plain = true;
            for (int i = 0; i < 6; ++i) plain = plain && idx[i] - local == kQuadIndices[i];
            const SDL_Vertex q[4] = {toSdl(v[0]), toSdl(v[1]), toSdl(v[2]), toSdl(v[3])};
            RectCall r;
            if (plain && (asRect(batch, q, r) || asTurnedRect(batch, q, r))) {
                if (r.dstW > 0.f && r.dstH > 0.f) {  // a rectangle rounded to nothing draws nothing
                    flushRun(batch, stats);
                    drawRect(batch, r, stats);
                }
                continue;
            }
        }
        const int base = static_cast<int>(run_.size());
        if (software_ && quad) {
            const SDL_Vertex q[4] = {toSdl(v[0]), toSdl(v[1]), toSdl(v[2]), toSdl(v[3])};
            if (texturesAcross(q)) {
                for (int i = 0; i < 6; ++i) {
                    run_.push_back(q[idx[i] - local]);
                    runIndices_.push_back(base + i);
                }
                continue;
            }
        }
        for (int i = 0; i < m.vertexCount; ++i) run_.push_back(toSdl(v[i]));
        for (int i = 0; i < m.indexCount; ++i) runIndices_.push_back(base + idx[i] - local);
    }
    flushRun(batch, stats);
}

void SdlBackend::flushRun(const Batch& batch, FrameStats& stats) {
    if (runIndices_.empty()) return;
    SDL_Texture* t = sdlTexture(batch.gpu);
    SDL_SetTextureBlendMode(t, toSdl(batch.blend));
    SDL_RenderGeometry(renderer_, t, run_.data(), static_cast<int>(run_.size()), runIndices_.data(),
                       static_cast<int>(runIndices_.size()));
    ++stats.drawCalls;
    countTexture(t, stats);
    run_.clear();
    runIndices_.clear();
}

void SdlBackend::drawRect(const Batch& batch, const RectCall& r, FrameStats& stats) {
    ++stats.drawCalls;
    ++stats.rectCalls;
    const SDL_FRect dst{r.dstX, r.dstY, r.dstW, r.dstH};
    if (r.fill) {
        SDL_SetRenderDrawBlendMode(renderer_, toSdl(batch.blend));
        SDL_SetRenderDrawColor(renderer_, r.color.r, r.color.g, r.color.b, r.color.a);
        SDL_RenderFillRectF(renderer_, &dst);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    if (sprites_ && rectPaths_ && drawCopy(batch, r)) {
        countTexture(r.texture, stats);
        return;
    }
    countTexture(r.texture, stats);
    const SDL_Rect src{r.srcX, r.srcY, r.srcW, r.srcH};
    SDL_SetTextureBlendMode(r.texture, toSdl(batch.blend));
    SDL_SetTextureColorMod(r.texture, r.color.r, r.color.g, r.color.b);
    SDL_SetTextureAlphaMod(r.texture, r.color.a);
    if (r.flip || r.angle != 0.0)
        SDL_RenderCopyExF(renderer_, r.texture, &src, &dst, r.angle, nullptr,
                          static_cast<SDL_RendererFlip>(r.flip));
    else
        SDL_RenderCopyF(renderer_, r.texture, &src, &dst);
    // Geometry carries its colour in its vertices: leave the texture untinted.
    SDL_SetTextureColorMod(r.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(r.texture, 255);
}

bool SdlBackend::drawCopy(const Batch& batch, const RectCall& r) {
    const bool turned = r.angle != 0.0;
    SpriteRequest q;
    q.source = batch.gpu;
    q.pixels = batch.texture->getSurface();
    q.srcX = r.srcX;
    q.srcY = r.srcY;
    q.srcW = r.srcW;
    q.srcH = r.srcH;
    q.flipX = (r.flip & SDL_FLIP_HORIZONTAL) != 0;
    q.flipY = (r.flip & SDL_FLIP_VERTICAL) != 0;
    q.w = static_cast<int>(std::lround(r.dstW));
    q.h = static_cast<int>(std::lround(r.dstH));
    q.degrees = r.angle;
    q.tint = Color4B(r.color.r, r.color.g, r.color.b, r.color.a);
    if (q.w <= 0 || q.h <= 0) return false;
    // At its own size, untinted and upright the texture itself blits unscaled already.
    if (!turned && !r.flip && q.w == r.srcW && q.h == r.srcH && q.tint == Color4B(255, 255, 255, 255))
        return false;
    const SpriteCopy* copy = sprites_->find(q, makeBudget_ > 0);
    makeBudget_ -= sprites_->takeMadePixels();
    if (!copy) return false;
    // Unturned, the rectangle's corner is a whole pixel and so is the copy's offset from it.
    const float cx = turned ? r.dstX + 0.5f * r.dstW : r.dstX + 0.5f * q.w;
    const float cy = turned ? r.dstY + 0.5f * r.dstH : r.dstY + 0.5f * q.h;
    const SDL_Rect dst{static_cast<int>(std::floor(cx + copy->offsetX + 0.5f)),
                       static_cast<int>(std::floor(cy + copy->offsetY + 0.5f)), copy->w, copy->h};
    SDL_SetTextureBlendMode(copy->texture, toSdl(batch.blend));
    SDL_RenderCopy(renderer_, copy->texture, nullptr, &dst);
    return true;
}

bool SdlBackend::readPixels(const Frame& frame, void* rgba, int pitch) {
    // A window's back buffer is undefined after present: draw the kept batches again.
    if (window_) {
        FrameStats ignored;
        drawAll(frame, ignored);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba, pitch) == 0;
}

}  // namespace

bool machineHasGpu() {
    return hasGpuDevice();
}

std::unique_ptr<RenderBackend> createSdlWindowBackend(SDL_Window* window) {
    if (!machineHasGpu()) {
        // Without a GPU, OpenGL is a software rasterizer that costs tens of
        // megabytes and a thread per core; SDL's own software renderer draws
        // straight into the window instead. SDL_RENDER_DRIVER in the
        // environment still picks another.
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    // Vsync where the driver has it; the frame loop paces itself where it does not.
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return nullptr;
    return std::make_unique<SdlBackend>(window, nullptr, r);
}

std::unique_ptr<RenderBackend> createSdlOffscreenBackend(int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<SdlBackend>(nullptr, surface, r);
}

}  // namespace detail
}  // namespace pf
