#include "platform/render/Renderer.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Director.h"
#include "platform/render/Texture.h"
#include "platform/render/detail/PngFile.h"

namespace pf {

namespace {

inline uint8_t mul8(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

inline SDL_BlendMode toSdl(BlendMode b) {
    return b == BlendMode::ADDITIVE ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
// SDL's software rasterizer overflows on vertices a million pixels away (a
// particle file asking for such sizes crashed it); nothing meant to be seen
// lies that far out, so a mesh beyond this many pixels is left out there.
constexpr float kSoftwareReachPx = 16384.f;
// How far a corner may be off the rectangle, in pixels, and a texel edge off a whole texel.
constexpr float kRectSlack = 1e-3f;

bool isPlainQuad(const int* indices, int vertexCount, int indexCount) {
    return vertexCount == 4 && indexCount == 6 && std::equal(indices, indices + 6, kQuadIndices);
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

// A GPU shows itself as a DRM device (Mesa, AMD, Intel) or an NVIDIA device.
bool machineHasGpu() {
    struct stat st {};
    for (const char* path : {"/dev/dri/renderD128", "/dev/dri/card0", "/dev/dri/card1", "/dev/nvidia0"})
        if (::stat(path, &st) == 0) return true;
    return false;
}

}  // namespace

Color4B PixelImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Renderer::Renderer() = default;

Renderer::~Renderer() {
    batches_.clear();
    white_.reset();
    token_.reset();  // textures see this renderer gone and leave their copies to SDL
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window) {
    if (!window) return nullptr;
    std::unique_ptr<Renderer> r(new Renderer());
    r->window_ = window;
    if (!machineHasGpu()) {
        // Without a GPU, OpenGL is a software rasterizer that costs tens of
        // megabytes and a thread per core; SDL's own software renderer draws
        // straight into the window instead. SDL_RENDER_DRIVER in the
        // environment still picks another.
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_ || !r->initCommon()) return nullptr;
    return r;
}

std::unique_ptr<Renderer> Renderer::createOffscreen(int widthPx, int heightPx) {
    if (widthPx <= 0 || heightPx <= 0) return nullptr;
    std::unique_ptr<Renderer> r(new Renderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) return nullptr;
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_ || !r->initCommon()) return nullptr;
    return r;
}

bool Renderer::initCommon() {
    token_ = std::make_shared<int>(0);
    const uint8_t white[16 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    white_ = Texture::createFromRGBA(4, 4, white, "<white>");
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return white_ != nullptr;
}

int Renderer::getWidth() const {
    if (fixedW_ > 0) return fixedW_;
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Renderer::getHeight() const {
    if (fixedH_ > 0) return fixedH_;
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void Renderer::setFixedFrame(int w, int h) {
    if (!renderer_ || w <= 0 || h <= 0) return;
    if (SDL_RenderSetLogicalSize(renderer_, w, h) != 0) return;
    fixedW_ = w;
    fixedH_ = h;
    if (window_) SDL_GetWindowSize(window_, &fixedPointsW_, &fixedPointsH_);
}

int Renderer::getLastVertexCount() const {
    return static_cast<int>(vertices_.size());
}

bool Renderer::renderFrame(Director& director, Color4B clear) {
    list_.clear();
    director.collectDrawList(list_);
    beginFrame(director.getContentScale(), clear);
    drawList(list_);
    drawing_ = false;
    // A window keeps showing its last frame: nothing changed, nothing to draw or present.
    if (window_ && shown_ && sameAsShown()) return false;
    flushBatches();
    if (window_) keepAsShown();
    return true;
}

bool Renderer::sameAsShown() const {
    if (clear_ != shownClear_ || getWidth() != shownW_ || getHeight() != shownH_) return false;
    if (batches_.size() != shownBatches_.size() || vertices_.size() != shownVertices_.size() ||
        indices_ != shownIndices_)
        return false;
    if (!vertices_.empty() &&
        std::memcmp(vertices_.data(), shownVertices_.data(), vertices_.size() * sizeof(SDL_Vertex)) != 0)
        return false;
    for (size_t i = 0; i < batches_.size(); ++i) {
        const Batch &a = batches_[i], &b = shownBatches_[i];
        // Textures never change their pixels, and the shown frame holds its own alive.
        if (a.kind != b.kind || a.texture != b.texture || a.gpu != b.gpu || a.blend != b.blend ||
            a.clipped != b.clipped || a.clipX != b.clipX || a.clipY != b.clipY || a.clipW != b.clipW ||
            a.clipH != b.clipH || a.firstVertex != b.firstVertex || a.vertexCount != b.vertexCount ||
            a.firstIndex != b.firstIndex || a.indexCount != b.indexCount || a.dstX != b.dstX ||
            a.dstY != b.dstY || a.dstW != b.dstW || a.dstH != b.dstH || a.srcX != b.srcX ||
            a.srcY != b.srcY || a.srcW != b.srcW || a.srcH != b.srcH || a.r != b.r || a.g != b.g ||
            a.b != b.b || a.a != b.a || a.flip != b.flip || a.angle != b.angle)
            return false;
    }
    return true;
}

void Renderer::keepAsShown() {
    shown_ = true;
    shownClear_ = clear_;
    shownW_ = getWidth();
    shownH_ = getHeight();
    // Copies into kept buffers: a steady frame allocates nothing.
    shownBatches_.assign(batches_.begin(), batches_.end());
    shownVertices_.assign(vertices_.begin(), vertices_.end());
    shownIndices_.assign(indices_.begin(), indices_.end());
}

void Renderer::renderTree(Node& root, float pixelsPerUnit, Color4B clear) {
    list_.clear();
    root.visit(list_, Transform::identity(), DrawState());
    std::stable_sort(list_.begin(), list_.end(),
                     [](const DrawCommand& a, const DrawCommand& b) { return a.globalZ < b.globalZ; });
    beginFrame(pixelsPerUnit, clear);
    drawList(list_);
    endFrame();
}

void Renderer::beginFrame(float pixelsPerUnit, Color4B clear) {
    scale_ = pixelsPerUnit > 0.f ? pixelsPerUnit : 1.f;
    clear_ = clear;
    // y flips: world y = 0 is the bottom row of the output.
    toPixel_ = Transform{scale_, 0.f, 0.f, -scale_, 0.f, static_cast<float>(getHeight())};
    batches_.clear();
    vertices_.clear();
    indices_.clear();
    drawing_ = true;
}

void Renderer::drawList(const DrawList& list) {
    for (const DrawCommand& cmd : list) {
        if (!cmd.node) continue;
        state_ = &cmd.state;
        cmd.node->draw(*this, cmd);
    }
    state_ = nullptr;
}

void Renderer::endFrame() {
    drawing_ = false;
    flushBatches();
}

void Renderer::flushBatches() {
    if (!renderer_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (fixedW_ > 0) {
        // Clearing ignores the viewport: black bars, then the frame's own colour.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
        SDL_RenderFillRect(renderer_, nullptr);
    } else {
        SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
        SDL_RenderClear(renderer_);
    }
    int calls = 0, rects = 0;
    bool clipOn = false;
    for (const Batch& b : batches_) {
        if (b.kind == Batch::Kind::GEOMETRY && b.indexCount <= 0) continue;
        if (b.clipped) {
            SDL_Rect rc{b.clipX, b.clipY, b.clipW, b.clipH};
            if (rc.w <= 0 || rc.h <= 0) continue;
            SDL_RenderSetClipRect(renderer_, &rc);
            clipOn = true;
        } else if (clipOn) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipOn = false;
        }
        ++calls;
        if (b.kind == Batch::Kind::FILL) {
            const SDL_FRect dst{b.dstX, b.dstY, b.dstW, b.dstH};
            SDL_SetRenderDrawBlendMode(renderer_, toSdl(b.blend));
            SDL_SetRenderDrawColor(renderer_, b.r, b.g, b.b, b.a);
            SDL_RenderFillRectF(renderer_, &dst);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            ++rects;
            continue;
        }
        SDL_SetTextureBlendMode(b.gpu, toSdl(b.blend));
        if (b.kind == Batch::Kind::COPY) {
            const SDL_Rect src{b.srcX, b.srcY, b.srcW, b.srcH};
            const SDL_FRect dst{b.dstX, b.dstY, b.dstW, b.dstH};
            SDL_SetTextureColorMod(b.gpu, b.r, b.g, b.b);
            SDL_SetTextureAlphaMod(b.gpu, b.a);
            if (b.flip || b.angle != 0.0)
                SDL_RenderCopyExF(renderer_, b.gpu, &src, &dst, b.angle, nullptr,
                                  static_cast<SDL_RendererFlip>(b.flip));
            else
                SDL_RenderCopyF(renderer_, b.gpu, &src, &dst);
            // Geometry carries its colour in its vertices: leave the texture untinted.
            SDL_SetTextureColorMod(b.gpu, 255, 255, 255);
            SDL_SetTextureAlphaMod(b.gpu, 255);
            ++rects;
            continue;
        }
        SDL_RenderGeometry(renderer_, b.gpu, vertices_.data() + b.firstVertex, b.vertexCount,
                           indices_.data() + b.firstIndex, b.indexCount);
    }
    if (clipOn) SDL_RenderSetClipRect(renderer_, nullptr);
    lastDrawCalls_ = calls;
    lastRectCalls_ = rects;
}

void Renderer::present() {
    if (renderer_ && window_) SDL_RenderPresent(renderer_);
}

void Renderer::clipOf(bool& clipped, int& cx, int& cy, int& cw, int& ch) const {
    clipped = state_ && state_->clipped;
    cx = cy = cw = ch = 0;
    if (!clipped) return;
    const Rect& c = state_->clip;
    const float x0 = std::floor(c.getMinX() * scale_ + 0.5f);
    const float x1 = std::floor(c.getMaxX() * scale_ + 0.5f);
    const float yTop = toPixel_.ty - c.getMaxY() * scale_;
    const float yBottom = toPixel_.ty - c.getMinY() * scale_;
    cx = static_cast<int>(x0);
    cy = static_cast<int>(std::floor(yTop + 0.5f));
    cw = static_cast<int>(x1) - cx;
    ch = static_cast<int>(std::floor(yBottom + 0.5f)) - cy;
}

void Renderer::Batch::setTint(const SDL_Color& c) {
    r = c.r;
    g = c.g;
    b = c.b;
    a = c.a;
}

bool Renderer::Batch::setTexels(const Texture& texture, float uLeft, float uRight, float vTop,
                                float vBottom) {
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

bool Renderer::addRect(Texture* texture, SDL_Texture* gpu, const SDL_Vertex* q, BlendMode blend) {
    if (!software_ || !rectPaths_ || !oneColor(q)) return false;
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
    Batch b;
    b.blend = blend;
    clipOf(b.clipped, b.clipX, b.clipY, b.clipW, b.clipH);
    // Whole pixels, as the triangles would cover them (pixel centres inside).
    b.dstX = std::floor(x0 + 0.5f);
    b.dstY = std::floor(y0 + 0.5f);
    b.dstW = std::floor(x1 + 0.5f) - b.dstX;
    b.dstH = std::floor(y1 + 0.5f) - b.dstY;
    b.setTint(q[0].color);
    if (texture == white_.get()) {
        b.kind = Batch::Kind::FILL;
    } else {
        // The texture must run along the box's edges: u across, v down (no quarter turn).
        const SDL_FPoint &lt = at[0][0]->tex_coord, &rt = at[1][0]->tex_coord, &lb = at[0][1]->tex_coord,
                         &rb = at[1][1]->tex_coord;
        if (lt.x != lb.x || rt.x != rb.x || lt.y != rt.y || lb.y != rb.y) return false;
        if (!b.setTexels(*texture, lt.x, rt.x, lt.y, lb.y)) return false;
        b.kind = Batch::Kind::COPY;
        b.texture = texture->shared_from_this();
        b.gpu = gpu;
        // Drawn at its own size (a text, an unscaled image): texel for pixel, never
        // stretched by the pixel its rounded edges gained or lost.
        if (std::fabs((x1 - x0) - static_cast<float>(b.srcW)) < 0.5f) b.dstW = static_cast<float>(b.srcW);
        if (std::fabs((y1 - y0) - static_cast<float>(b.srcH)) < 0.5f) b.dstH = static_cast<float>(b.srcH);
    }
    if (b.dstW > 0.f && b.dstH > 0.f) batches_.push_back(std::move(b));
    return true;
}

bool Renderer::addTurnedRect(Texture* texture, SDL_Texture* gpu, const SDL_Vertex* q, BlendMode blend) {
    if (!software_ || !rectPaths_ || texture == white_.get() || !oneColor(q)) return false;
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
    Batch b;
    if (!b.setTexels(*texture, bl.x, br.x, tl.y, bl.y)) return false;
    b.kind = Batch::Kind::COPY;
    b.blend = blend;
    clipOf(b.clipped, b.clipX, b.clipY, b.clipW, b.clipH);
    b.texture = texture->shared_from_this();
    b.gpu = gpu;
    const float cx = 0.5f * (q[0].position.x + q[2].position.x),
                cy = 0.5f * (q[0].position.y + q[2].position.y);
    b.dstX = cx - 0.5f * w;
    b.dstY = cy - 0.5f * h;
    b.dstW = w;
    b.dstH = h;
    b.angle = std::atan2(ay, ax) * 57.29577951308232;
    b.setTint(q[0].color);
    batches_.push_back(std::move(b));
    return true;
}

Renderer::Batch* Renderer::batchFor(Texture* texture, SDL_Texture* gpu, BlendMode blend) {
    bool clipped = false;
    int cx = 0, cy = 0, cw = 0, ch = 0;
    clipOf(clipped, cx, cy, cw, ch);
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (last.kind == Batch::Kind::GEOMETRY && last.gpu == gpu && last.blend == blend &&
            last.clipped == clipped &&
            (!clipped || (last.clipX == cx && last.clipY == cy && last.clipW == cw && last.clipH == ch)))
            return &last;
    }
    Batch b;
    b.texture = texture->shared_from_this();
    b.gpu = gpu;
    b.blend = blend;
    b.clipped = clipped;
    b.clipX = cx;
    b.clipY = cy;
    b.clipW = cw;
    b.clipH = ch;
    b.firstVertex = static_cast<int>(vertices_.size());
    b.firstIndex = static_cast<int>(indices_.size());
    batches_.push_back(std::move(b));
    return &batches_.back();
}

void Renderer::addTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount, const Transform& world, Color4B tint, BlendMode blend) {
    if (!drawing_ || !vertices || !indices || vertexCount <= 0 || indexCount <= 0) return;
    if (tint.a == 0) return;
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount)
            return;  // a caller's bug must not read past its array
    if (!texture) texture = white_.get();
    SDL_Texture* gpu = texture->upload(*this);
    if (!gpu) return;
    const Transform t = toPixel_ * world;
    const float reach = software_ ? kSoftwareReachPx : 1e30f;
    for (int i = 0; i < vertexCount; ++i) {
        const Vec2 p = t.apply(vertices[i].pos);
        // The negated test also leaves out a point that is not a number.
        if (!(std::fabs(p.x) <= reach && std::fabs(p.y) <= reach)) return;
    }
    auto toPixel = [&](const Vertex& v) {
        const Vec2 p = t.apply(v.pos);
        SDL_Vertex sv;
        sv.position = SDL_FPoint{p.x, p.y};
        sv.color = SDL_Color{mul8(v.color.r, tint.r), mul8(v.color.g, tint.g), mul8(v.color.b, tint.b),
                             mul8(v.color.a, tint.a)};
        sv.tex_coord = SDL_FPoint{v.uv.x, v.uv.y};
        return sv;
    };
    if (software_ && rectPaths_ && isPlainQuad(indices, vertexCount, indexCount)) {
        const SDL_Vertex q[4] = {toPixel(vertices[0]), toPixel(vertices[1]), toPixel(vertices[2]),
                                 toPixel(vertices[3])};
        if (addRect(texture, gpu, q, blend) || addTurnedRect(texture, gpu, q, blend)) return;
    }
    Batch* b = batchFor(texture, gpu, blend);
    const int base = b->vertexCount;
    for (int i = 0; i < vertexCount; ++i) vertices_.push_back(toPixel(vertices[i]));
    if (software_ && vertexCount == 4 && indexCount == 6 &&
        texturesAcross(&vertices_[vertices_.size() - 4])) {
        const SDL_Vertex q[4] = {vertices_[vertices_.size() - 4], vertices_[vertices_.size() - 3],
                                 vertices_[vertices_.size() - 2], vertices_[vertices_.size() - 1]};
        vertices_.resize(vertices_.size() - 4);
        for (int i = 0; i < 6; ++i) {
            vertices_.push_back(q[indices[i]]);
            indices_.push_back(base + i);
        }
        b->vertexCount += 6;
        b->indexCount += 6;
        return;
    }
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    b->vertexCount += vertexCount;
    b->indexCount += indexCount;
}

void Renderer::addQuadUV(Texture* texture, const Vec2 corners[4], const Vec2 uv[4], Color4B color,
                         BlendMode blend) {
    if (!corners || !uv) return;
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = Vertex{corners[i], color, uv[i]};
    addTriangles(texture, v, 4, kQuadIndices, 6, Transform::identity(), Color4B(255, 255, 255, 255), blend);
}

void Renderer::addQuad(Texture* texture, const Rect& srcPx, const Vec2 corners[4], Color4B color,
                       BlendMode blend) {
    if (!texture) return;
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    const float u0 = srcPx.getMinX() / tw, u1 = srcPx.getMaxX() / tw;
    const float v0 = srcPx.getMinY() / th, v1 = srcPx.getMaxY() / th;  // v0 is the top row
    const Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    addQuadUV(texture, corners, uv, color, blend);
}

void Renderer::addSolidQuad(const Vec2 corners[4], Color4B color, BlendMode blend) {
    const Vec2 uv[4] = {{0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}};
    addQuadUV(white_.get(), corners, uv, color, blend);
}

PixelImage Renderer::readPixels() {
    PixelImage img;
    img.width = getWidth();
    img.height = getHeight();
    if (img.empty()) return PixelImage();
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    if (!readPixels(img.rgba.data(), img.width * 4)) return PixelImage();
    return img;
}

bool Renderer::readPixels(void* rgba, int pitch) {
    if (!renderer_ || !rgba || pitch < getWidth() * 4) return false;
    // A resized window shows the frame scaled: draw it once more at its own size.
    SDL_Texture* target = nullptr;
    if (window_ && fixedW_ > 0) {
        target =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, fixedW_, fixedH_);
        if (target && SDL_SetRenderTarget(renderer_, target) != 0) {
            SDL_DestroyTexture(target);
            target = nullptr;
        }
    }
    // A window's back buffer is undefined after present: draw the kept batches again.
    if (window_) flushBatches();
    SDL_RenderSetClipRect(renderer_, nullptr);
    const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba, pitch) == 0;
    if (target) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(target);
    }
    return ok;
}

bool Renderer::saveScreenshot(const std::string& path, std::string* error) {
    std::string why = "there is no frame to write";
    if (error) *error = why;
    if (path.empty()) return false;
    PixelImage img = readPixels();
    if (img.empty()) return false;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), img.width, img.height, 32,
                                                            img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!frame) return false;
    SDL_Surface* out = frame;
    int ww = img.width, wh = img.height;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    // A window resized since start still shows the frame of its first size.
    if (fixedPointsW_ > 0) {
        ww = fixedPointsW_;
        wh = fixedPointsH_;
    }
    // A high-DPI window draws more pixels than its size; the picture is taken at the window size.
    if (ww > 0 && wh > 0 && (ww != img.width || wh != img.height)) {
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, ww, wh, 32, SDL_PIXELFORMAT_RGBA32);
        if (scaled && SDL_SoftStretchLinear(frame, nullptr, scaled, nullptr) == 0) {
            out = scaled;
        } else if (scaled) {
            SDL_FreeSurface(scaled);
        }
    }
    const bool ok = detail::WritePng(out, path, why);
    if (error) *error = ok ? std::string() : why;
    if (out != frame) SDL_FreeSurface(out);
    SDL_FreeSurface(frame);
    return ok;
}

}  // namespace pf
