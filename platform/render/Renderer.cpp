/*
 * Gathers what the nodes draw into batches of triangles in pixel coordinates and hands the whole
 * frame to a backend. Starting a frame empties the batch, mesh, vertex and index buffers; each
 * draw command's node then calls back into the add functions, which all end in addTriangles.
 * Neighbouring meshes with the same texture copy, blend and clip share a batch, so paint order is
 * kept. When the backend keeps its shown frame, the finished buffers are compared with a copy of
 * the last one drawn, and an equal frame is not drawn again. The buffers stay filled until the
 * next frame starts, and reading pixels or quads back relies on that.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/core/Director.h"
#include "platform/render/Texture.h"
#include "platform/render/detail/PngFile.h"
#include "platform/render/detail/RenderBackend.h"

namespace pf {

using detail::Batch;
using detail::Mesh;
using detail::PixelVertex;

namespace {

// Multiplies two channels as fractions of 255, rounded to the nearest: 128 × 128 gives (16384 +
// 127) / 255 = 64, and 255 leaves the other factor unchanged. The product is worked out as int, so
// it cannot overflow the byte.
inline uint8_t mul8(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

// Two triangles that share the diagonal from corner 0 to corner 2. getLastQuads recognises a quad
// by exactly this order, so both must change together.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
// A corner farther out than this is no drawing anyone meant (or not a number):
// its mesh is left out on every backend.
constexpr float kReachPx = 1e30f;

bool sameBatch(const Batch& a, const Batch& b) {
    // Textures never change their pixels, and the shown frame holds its own alive.
    return a.texture == b.texture && a.gpu == b.gpu && a.blend == b.blend && a.solid == b.solid &&
           a.clipped == b.clipped && a.clipX == b.clipX && a.clipY == b.clipY && a.clipW == b.clipW &&
           a.clipH == b.clipH && a.firstVertex == b.firstVertex && a.vertexCount == b.vertexCount &&
           a.firstIndex == b.firstIndex && a.indexCount == b.indexCount && a.firstMesh == b.firstMesh &&
           a.meshCount == b.meshCount;
}

// The split into meshes is compared as well, because the backend is given the meshes along with
// the vertices and indices.
bool sameMesh(const Mesh& a, const Mesh& b) {
    return a.firstVertex == b.firstVertex && a.vertexCount == b.vertexCount && a.firstIndex == b.firstIndex &&
           a.indexCount == b.indexCount;
}

}  // namespace

// A point outside the image reads as transparent black. Rows are packed without padding, and the
// offset is computed as size_t so a large image does not overflow int.
Color4B PixelImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Renderer::Renderer(std::unique_ptr<detail::RenderBackend> backend, bool offscreen, bool gl)
    : backend_(std::move(backend)), offscreen_(offscreen), gl_(gl) {}

Renderer::~Renderer() {
    // The batches hold shared references to textures. They go first, while the token and the
    // backend still exist, so a texture whose last owner was a batch can still hand back its copy.
    batches_.clear();
    shownBatches_.clear();
    white_.reset();
    token_.reset();  // textures see this renderer gone and leave their copies to the backend
    backend_.reset();
}

// Null for a missing window, a backend that cannot be made or a failed initCommon. The window is
// remembered because saveScreenshot asks for its size.
std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window) {
    if (!window) return nullptr;
    auto backend = detail::createSdlWindowBackend(window);
    if (!backend) return nullptr;
    std::unique_ptr<Renderer> r(new Renderer(std::move(backend), false, false));
    r->window_ = window;
    if (!r->initCommon()) return nullptr;
    return r;
}

std::unique_ptr<Renderer> Renderer::createOffscreen(int widthPx, int heightPx) {
    if (widthPx <= 0 || heightPx <= 0) return nullptr;
    auto backend = detail::createSdlOffscreenBackend(widthPx, heightPx);
    if (!backend) return nullptr;
    std::unique_ptr<Renderer> r(new Renderer(std::move(backend), true, false));
    if (!r->initCommon()) return nullptr;
    return r;
}

// The backend learns the output size through the target's callback, so a target without one is
// refused. In a build without OpenGL ES createGlBackend returns null, and so does this.
std::unique_ptr<Renderer> Renderer::createForCurrentGl(GlTarget target) {
    if (!target.size) return nullptr;
    const bool window = target.window;
    auto backend = detail::createGlBackend(std::move(target.size), window);
    if (!backend) return nullptr;
    std::unique_ptr<Renderer> r(new Renderer(std::move(backend), false, true));
    if (!r->initCommon()) return nullptr;
    return r;
}

// The first test that decides wins: a build without the GL backend, then BF_RENDERER, then
// SDL_RENDER_DRIVER, then whether the machine has a GPU. BF_RENDERER=gl therefore cannot force GL
// into a build that lacks it, and any value other than gl or sdl falls through to the next test.
bool Renderer::windowPrefersGl() {
    if (!detail::hasGlBackend()) return false;
    if (const char* choice = std::getenv("BF_RENDERER")) {
        if (std::strcmp(choice, "gl") == 0) return true;
        if (std::strcmp(choice, "sdl") == 0) return false;
    }
    // SDL_RENDER_DRIVER names one of SDL's renderers: the window gets that one.
    if (std::getenv("SDL_RENDER_DRIVER")) return false;
    return detail::machineHasGpu();
}

void Renderer::contextLost() {
    backend_->contextLost();
}

bool Renderer::initCommon() {
    token_ = std::make_shared<int>(0);
    // Solid shapes use the same textured path as images: white times the vertex colour is the
    // vertex colour. batchFor marks a batch solid by comparing its texture with this one.
    const uint8_t white[16 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    white_ = Texture::createFromRGBA(4, 4, white, "<white>");
    return white_ != nullptr;
}

bool Renderer::isSoftware() const {
    return backend_->isSoftware();
}

bool Renderer::hasVsync() const {
    return backend_->hasVsync();
}

int Renderer::getWidth() const {
    int w = 0, h = 0;
    backend_->outputSize(w, h);
    return w;
}

int Renderer::getHeight() const {
    int w = 0, h = 0;
    backend_->outputSize(w, h);
    return h;
}

// Forgets that a frame is on show, so the next renderFrame draws even if its buffers come out the
// same.
void Renderer::invalidate() {
    shown_ = false;
    backend_->invalidate();
}

void Renderer::setRectPaths(bool on) {
    if (on != rectPaths_) shown_ = false;  // the same batches may now go out otherwise
    rectPaths_ = on;
    backend_->setRectPaths(on);
}

int Renderer::getLastVertexCount() const {
    return static_cast<int>(vertices_.size());
}

// Reads the quads back out of the last collected buffers. A mesh counts only with four vertices
// and six indices in the kQuadIndices order; other meshes are left out.
std::vector<DrawnQuad> Renderer::getLastQuads() const {
    std::vector<DrawnQuad> out;
    for (const Batch& b : batches_) {
        for (int mi = b.firstMesh; mi < b.firstMesh + b.meshCount; ++mi) {
            const Mesh& m = meshes_[static_cast<size_t>(mi)];
            if (m.vertexCount != 4 || m.indexCount != 6) continue;
            // Stored indices count from the batch's first vertex, not the mesh's. With a batch
            // starting at vertex 100 and a mesh at 108, local is 8, and 8 9 10 8 10 11 becomes 0 1
            // 2 0 2 3.
            const int local = m.firstVertex - b.firstVertex;
            bool plain = true;
            for (int i = 0; i < 6; ++i)
                plain = plain && indices_[static_cast<size_t>(m.firstIndex + i)] - local == kQuadIndices[i];
            if (!plain) continue;
            DrawnQuad q;
            q.texture = b.texture;
            q.solid = b.solid;
            q.blend = b.blend;
            q.clipped = b.clipped;
            q.clipX = b.clipX;
            q.clipY = b.clipY;
            q.clipW = b.clipW;
            q.clipH = b.clipH;
            for (int i = 0; i < 4; ++i) {
                const PixelVertex& v = vertices_[static_cast<size_t>(m.firstVertex + i)];
                q.corners[i] = Vec2(v.x, v.y);
                q.uv[i] = Vec2(v.u, v.v);
            }
            // Corner 0 speaks for the whole quad; addQuadUV gives all four corners one colour.
            const PixelVertex& v0 = vertices_[static_cast<size_t>(m.firstVertex)];
            q.color = Color4B(v0.r, v0.g, v0.b, v0.a);
            out.push_back(std::move(q));
        }
    }
    return out;
}

uintptr_t Renderer::createGpuCopy(const Texture& texture) {
    return backend_->createTexture(texture);
}

// Handle 0 means there is no copy, the same value addTriangles takes as a failed upload.
void Renderer::destroyGpuCopy(uintptr_t handle) {
    if (handle) backend_->destroyTexture(handle);
}

// Returns false when the shown frame already matches and nothing was drawn, true after drawing.
// The buffers hold the newly collected frame either way.
bool Renderer::renderFrame(Director& director, Color4B clear) {
    list_.clear();
    director.collectDrawList(list_);
    beginFrame(director.getContentScale(), director.getViewRect(), clear);
    drawList(list_);
    // Collecting is closed here and not through endFrame, which would draw before the comparison
    // below could skip it.
    drawing_ = false;
    // A window keeps showing its last frame: nothing changed, nothing to draw or present.
    const bool keeps = backend_->keepsShownFrame();
    if (keeps && shown_ && sameAsShown()) return false;
    drawBatches();
    if (keeps) keepAsShown();
    return true;
}

// Cheap checks come first. The size comparison must stay ahead of the memcmp and the loops, since
// they index both sets of buffers by the current frame's counts.
bool Renderer::sameAsShown() const {
    if (clear_ != shownClear_ || getWidth() != shownW_ || getHeight() != shownH_ ||
        view_.origin != shownView_.origin || view_.size != shownView_.size)
        return false;
    if (batches_.size() != shownBatches_.size() || meshes_.size() != shownMeshes_.size() ||
        vertices_.size() != shownVertices_.size() || indices_ != shownIndices_)
        return false;
    // Vertices are compared byte by byte, so the slightest move or colour change counts as a new
    // frame. Empty buffers skip the call because their data pointer may be null.
    if (!vertices_.empty() &&
        std::memcmp(vertices_.data(), shownVertices_.data(), vertices_.size() * sizeof(PixelVertex)) != 0)
        return false;
    for (size_t i = 0; i < meshes_.size(); ++i)
        if (!sameMesh(meshes_[i], shownMeshes_[i])) return false;
    for (size_t i = 0; i < batches_.size(); ++i)
        if (!sameBatch(batches_[i], shownBatches_[i])) return false;
    return true;
}

void Renderer::keepAsShown() {
    shown_ = true;
    shownClear_ = clear_;
    shownW_ = getWidth();
    shownH_ = getHeight();
    shownView_ = view_;
    // Copies into kept buffers: a steady frame allocates nothing.
    shownBatches_.assign(batches_.begin(), batches_.end());
    shownMeshes_.assign(meshes_.begin(), meshes_.end());
    shownVertices_.assign(vertices_.begin(), vertices_.end());
    shownIndices_.assign(indices_.begin(), indices_.end());
}

// Draws any tree over the whole output without a Director, and always draws: the shown frame is
// not consulted.
void Renderer::renderTree(Node& root, float pixelsPerUnit, Color4B clear) {
    list_.clear();
    root.visit(list_, Transform::identity(), DrawState());
    // The sort must be stable: nodes with equal globalZ keep the order in which the tree was
    // visited.
    std::stable_sort(list_.begin(), list_.end(),
                     [](const DrawCommand& a, const DrawCommand& b) { return a.globalZ < b.globalZ; });
    beginFrame(pixelsPerUnit, Rect(0.f, 0.f, static_cast<float>(getWidth()), static_cast<float>(getHeight())),
               clear);
    drawList(list_);
    endFrame();
}

// A scale that is zero, negative or not a number becomes 1. With scale 2 and a view of 800 × 600
// at (0, 0), world point (10, 20) lands on pixel (20, 600 − 40) = (20, 560).
void Renderer::beginFrame(float pixelsPerUnit, const Rect& view, Color4B clear) {
    scale_ = pixelsPerUnit > 0.f ? pixelsPerUnit : 1.f;
    view_ = view;
    clear_ = clear;
    // y flips: world y = 0 is the bottom row of the view. The view's offset is
    // ours, never SDL's viewport or logical size: SDL 2.26's software renderer
    // scales a turned copy's destination after adding the viewport's offset,
    // which drew a spinning ball the bar's width × (scale − 1) off its place.
    toPixel_ = Transform{scale_, 0.f, 0.f, -scale_, view.origin.x, view.getMaxY()};
    batches_.clear();
    meshes_.clear();
    vertices_.clear();
    indices_.clear();
    // addTriangles ignores whatever arrives while this is false, so nodes can add shapes only
    // between here and the end of collecting.
    drawing_ = true;
}

void Renderer::drawList(const DrawList& list) {
    for (const DrawCommand& cmd : list) {
        if (!cmd.node) continue;
        // Lets clipOf see the clip of the command being drawn. It points into the list, so it is
        // cleared after the loop and must not outlive it.
        state_ = &cmd.state;
        cmd.node->draw(*this, cmd);
    }
    state_ = nullptr;
}

void Renderer::endFrame() {
    drawing_ = false;
    drawBatches();
}

// The frame only points at the member buffers, so it must be used before they change.
detail::Frame Renderer::currentFrame() const {
    detail::Frame f;
    f.clear = clear_;
    f.width = getWidth();
    f.height = getHeight();
    // The view's edges rounded as a rectangle's edges are, to the pixels it covers.
    const int x0 = static_cast<int>(std::floor(view_.getMinX() + 0.5f));
    const int y0 = static_cast<int>(std::floor(view_.getMinY() + 0.5f));
    f.viewX = x0;
    f.viewY = y0;
    // The width is the difference of two rounded edges, not a rounded width. A view from 10.4 to
    // 110.8 covers pixels 10 to 111, so 101 wide, where rounding 100.4 would give 100.
    f.viewW = static_cast<int>(std::floor(view_.getMaxX() + 0.5f)) - x0;
    f.viewH = static_cast<int>(std::floor(view_.getMaxY() + 0.5f)) - y0;
    f.batches = &batches_;
    f.meshes = &meshes_;
    f.vertices = &vertices_;
    f.indices = &indices_;
    return f;
}

// The counters describe the last frame really drawn; a skipped frame leaves them as they were.
void Renderer::drawBatches() {
    const detail::FrameStats stats = backend_->draw(currentFrame());
    lastDrawCalls_ = stats.drawCalls;
    lastTextureBinds_ = stats.textureBinds;
    lastRectCalls_ = stats.rectCalls;
    lastGlErrors_ = stats.glErrors;
}

void Renderer::present() {
    backend_->present();
}

// Turns the current command's clip from world units into whole pixels, rounding each edge by
// itself so clips that touch share an edge. The top comes from the clip's max y because y flips:
// with scale 1.5, ty 600 and y from 10 to 21, the edges 568.5 and 585 give cy 569 and ch 16.
void Renderer::clipOf(bool& clipped, int& cx, int& cy, int& cw, int& ch) const {
    clipped = state_ && state_->clipped;
    cx = cy = cw = ch = 0;
    if (!clipped) return;
    const Rect& c = state_->clip;
    const float x0 = std::floor(toPixel_.tx + c.getMinX() * scale_ + 0.5f);
    const float x1 = std::floor(toPixel_.tx + c.getMaxX() * scale_ + 0.5f);
    const float yTop = toPixel_.ty - c.getMaxY() * scale_;
    const float yBottom = toPixel_.ty - c.getMinY() * scale_;
    cx = static_cast<int>(x0);
    cy = static_cast<int>(std::floor(yTop + 0.5f));
    cw = static_cast<int>(x1) - cx;
    ch = static_cast<int>(std::floor(yBottom + 0.5f)) - cy;
}

// Joins the last batch when texture copy, blend and clip agree, otherwise opens a new one. Earlier
// batches are never reused, since that would paint a shape beneath ones added before it. The
// returned pointer holds only until the next batch is added.
Batch* Renderer::batchFor(Texture* texture, uintptr_t gpu, BlendMode blend) {
    bool clipped = false;
    int cx = 0, cy = 0, cw = 0, ch = 0;
    clipOf(clipped, cx, cy, cw, ch);
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (last.gpu == gpu && last.blend == blend && last.clipped == clipped &&
            (!clipped || (last.clipX == cx && last.clipY == cy && last.clipW == cw && last.clipH == ch)))
            return &last;
    }
    Batch b;
    // The batch shares ownership, so the texture outlives the node that drew it for as long as the
    // frame is kept. This requires textures to be held by shared_ptr.
    b.texture = texture->shared_from_this();
    b.gpu = gpu;
    b.blend = blend;
    b.solid = texture == white_.get();
    b.clipped = clipped;
    b.clipX = cx;
    b.clipY = cy;
    b.clipW = cw;
    b.clipH = ch;
    b.firstVertex = static_cast<int>(vertices_.size());
    b.firstIndex = static_cast<int>(indices_.size());
    b.firstMesh = static_cast<int>(meshes_.size());
    batches_.push_back(std::move(b));
    return &batches_.back();
}

// Adds one mesh, whole or not at all. Every check runs before batchFor, so a refused mesh leaves
// neither stray vertices nor an empty batch behind.
void Renderer::addTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount, const Transform& world, Color4B tint, BlendMode blend) {
    if (!drawing_ || !vertices || !indices || vertexCount <= 0 || indexCount <= 0) return;
    if (tint.a == 0) return;
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount)
            return;  // a caller's bug must not read past its array
    if (!texture) texture = white_.get();
    const uintptr_t gpu = texture->upload(*this);
    if (!gpu) return;
    // The node's transform applies first, then the one from world units to pixels.
    const Transform t = toPixel_ * world;
    for (int i = 0; i < vertexCount; ++i) {
        const Vec2 p = t.apply(vertices[i].pos);
        // The negated test also leaves out a point that is not a number.
        if (!(std::fabs(p.x) <= kReachPx && std::fabs(p.y) <= kReachPx)) return;
    }
    Batch* b = batchFor(texture, gpu, blend);
    // Index values count from the batch's first vertex, while the mesh's own ranges count from the
    // start of the frame's buffers. In a batch that already has 4 vertices, a quad's indices
    // become 4 5 6 4 6 7.
    const int base = b->vertexCount;
    Mesh m;
    m.firstVertex = static_cast<int>(vertices_.size());
    m.vertexCount = vertexCount;
    m.firstIndex = static_cast<int>(indices_.size());
    m.indexCount = indexCount;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        const Vec2 p = t.apply(v.pos);
        vertices_.push_back(PixelVertex{p.x, p.y, mul8(v.color.r, tint.r), mul8(v.color.g, tint.g),
                                        mul8(v.color.b, tint.b), mul8(v.color.a, tint.a), v.uv.x, v.uv.y});
    }
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    meshes_.push_back(m);
    b->vertexCount += vertexCount;
    b->indexCount += indexCount;
    b->meshCount += 1;
}

// The corners are already in world units, hence the identity transform. The colour goes into the
// vertices, and the white tint leaves it unchanged.
void Renderer::addQuadUV(Texture* texture, const Vec2 corners[4], const Vec2 uv[4], Color4B color,
                         BlendMode blend) {
    if (!corners || !uv) return;
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = Vertex{corners[i], color, uv[i]};
    addTriangles(texture, v, 4, kQuadIndices, 6, Transform::identity(), Color4B(255, 255, 255, 255), blend);
}

// srcPx is measured in texture pixels from the top row. Corners must come as bottom-left,
// bottom-right, top-right, top-left to match the uv order. In a 200 × 100 texture, a source at
// (50, 20) of 100 × 40 gives u 0.25 to 0.75 and v 0.2 to 0.6, so corner 0 gets (0.25, 0.6).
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

// An output without area or a failed read both give an empty image, so callers need only test
// empty().
PixelImage Renderer::readPixels() {
    PixelImage img;
    img.width = getWidth();
    img.height = getHeight();
    if (img.empty()) return PixelImage();
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    if (!readPixels(img.rgba.data(), img.width * 4)) return PixelImage();
    return img;
}

// The buffer must hold pitch × height bytes; a pitch shorter than a row of four-byte pixels is
// refused.
bool Renderer::readPixels(void* rgba, int pitch) {
    if (!rgba || pitch < getWidth() * 4) return false;
    return backend_->readPixels(currentFrame(), rgba, pitch);
}

bool Renderer::saveScreenshot(const std::string& path, std::string* error) {
    // The message is set before anything can fail, so the early returns leave it in error. Only a
    // successful write clears it.
    std::string why = "there is no frame to write";
    if (error) *error = why;
    if (path.empty()) return false;
    PixelImage img = readPixels();
    if (img.empty()) return false;
    // The surface borrows the image's bytes without copying them, so img must stay alive and
    // unresized until the surface is freed.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), img.width, img.height, 32,
                                                            img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!frame) return false;
    SDL_Surface* out = frame;
    int ww = img.width, wh = img.height;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    // A high-DPI window draws more pixels than its size; the picture is taken at the window size.
    if (ww > 0 && wh > 0 && (ww != img.width || wh != img.height)) {
        // A frame of 1600 × 1200 pixels in an 800 × 600 window is saved as 800 × 600. If the
        // scaled surface cannot be made or filled, out stays on the frame and the picture is
        // written at full pixel size.
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, ww, wh, 32, SDL_PIXELFORMAT_RGBA32);
        if (scaled && SDL_SoftStretchLinear(frame, nullptr, scaled, nullptr) == 0) {
            out = scaled;
        } else if (scaled) {
            SDL_FreeSurface(scaled);
        }
    }
    const bool ok = detail::WritePng(out, path, why);
    if (error) *error = ok ? std::string() : why;
    // Without scaling, out and frame are the same surface, and freeing both would free it twice.
    if (out != frame) SDL_FreeSurface(out);
    SDL_FreeSurface(frame);
    return ok;
}

}  // namespace pf
