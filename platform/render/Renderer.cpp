#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Director.h"
#include "platform/render/Texture.h"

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

// SDL's software renderer turns two triangles sharing an edge into one
// rectangle copy when they look like an axis-aligned quad, and loses a quarter
// turn on the way (its copy cannot swap the texture's axes). A quad whose
// texture runs across its edges is given as two separate triangles instead.
bool texturesAcross(const SDL_Vertex* v) {
    const float dx = v[1].position.x - v[0].position.x, dy = v[1].position.y - v[0].position.y;
    const float du = v[1].tex_coord.x - v[0].tex_coord.x, dv = v[1].tex_coord.y - v[0].tex_coord.y;
    return (std::fabs(dx) >= std::fabs(dy)) != (std::fabs(du) >= std::fabs(dv));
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

void Renderer::renderFrame(Director& director, Color4B clear) {
    list_.clear();
    director.collectDrawList(list_);
    beginFrame(director.getContentScale(), clear);
    drawList(list_);
    endFrame();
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
    int calls = 0;
    bool clipOn = false;
    for (const Batch& b : batches_) {
        if (b.indexCount <= 0) continue;
        if (b.clipped) {
            SDL_Rect rc{b.clipX, b.clipY, b.clipW, b.clipH};
            if (rc.w <= 0 || rc.h <= 0) continue;
            SDL_RenderSetClipRect(renderer_, &rc);
            clipOn = true;
        } else if (clipOn) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipOn = false;
        }
        SDL_SetTextureBlendMode(b.gpu, toSdl(b.blend));
        SDL_RenderGeometry(renderer_, b.gpu, vertices_.data() + b.firstVertex, b.vertexCount,
                           indices_.data() + b.firstIndex, b.indexCount);
        ++calls;
    }
    if (clipOn) SDL_RenderSetClipRect(renderer_, nullptr);
    lastDrawCalls_ = calls;
}

void Renderer::present() {
    if (renderer_ && window_) SDL_RenderPresent(renderer_);
}

Renderer::Batch* Renderer::batchFor(Texture* texture, SDL_Texture* gpu, BlendMode blend) {
    bool clipped = state_ && state_->clipped;
    int cx = 0, cy = 0, cw = 0, ch = 0;
    if (clipped) {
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
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (last.gpu == gpu && last.blend == blend && last.clipped == clipped &&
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
    Batch* b = batchFor(texture, gpu, blend);
    const int base = b->vertexCount;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        const Vec2 p = t.apply(v.pos);
        SDL_Vertex sv;
        sv.position = SDL_FPoint{p.x, p.y};
        sv.color = SDL_Color{mul8(v.color.r, tint.r), mul8(v.color.g, tint.g), mul8(v.color.b, tint.b),
                             mul8(v.color.a, tint.a)};
        sv.tex_coord = SDL_FPoint{v.uv.x, v.uv.y};
        vertices_.push_back(sv);
    }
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
        target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, fixedW_, fixedH_);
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

bool Renderer::saveScreenshot(const std::string& path) {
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
    const bool ok = IMG_SavePNG(out, path.c_str()) == 0;
    if (out != frame) SDL_FreeSurface(out);
    SDL_FreeSurface(frame);
    return ok;
}

}  // namespace pf
