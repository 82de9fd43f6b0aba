#pragma once
// Draws the scene graph: one front that turns the node tree into batches of
// triangles, over a backend that draws them (SDL_Renderer into a window or an
// offscreen surface, OpenGL ES 2 into whatever framebuffer is current; see
// render/detail/RenderBackend.h). World points are design units, y up, (0, 0)
// at the bottom-left of the visible area; a pixel is world × content scale, y
// flipped. Consecutive triangles of one texture, blend mode and clip rectangle
// are one batch, which a backend draws in one call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Node.h"

struct SDL_Window;

namespace pf {

class Director;
class Texture;

namespace detail {
struct Batch;
struct Frame;
struct Mesh;
struct PixelVertex;
class RenderBackend;
}  // namespace detail

enum class BlendMode : uint8_t {
    ALPHA,     // source over, straight alpha
    ADDITIVE,  // source added to what is there (glows, fire)
};

/// One corner of a triangle: pos in the caller's space, uv in [0, 1] of the texture.
struct Vertex {
    Vec2 pos;
    Color4B color;
    Vec2 uv;
};

/// Pixels of a frame: 4 bytes each (R, G, B, A), rows from the top.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at x (right) and y (down from the top); transparent outside.
    Color4B at(int x, int y) const;
};

/// A quad of the last frame as it landed on the output (tools, benchmarks).
struct DrawnQuad {
    std::shared_ptr<Texture> texture;  // the white texture for a solid quad
    bool solid = false;
    Vec2 corners[4];  // output pixels, y down, in corner order (bottom-left first)
    Vec2 uv[4];       // 0 to 1 of texture, in corner order
    Color4B color;    // the first corner's
    BlendMode blend = BlendMode::ALPHA;
    bool clipped = false;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // output pixels, y down
};

/// The colour a node's vertices get: its colour and opacity after cascading.
inline Color4B displayedColor(const DrawCommand& cmd) {
    return {cmd.state.color.r, cmd.state.color.g, cmd.state.color.b, cmd.state.opacity};
}

/// Where a GL renderer draws: whatever framebuffer is current on the calling thread.
struct GlTarget {
    /// The framebuffer's size in pixels now (a window's drawable follows the window).
    std::function<void(int& w, int& h)> size;
    /// A window keeps showing its last frame until the next swap, so a frame that would
    /// look the same is neither drawn nor swapped; elsewhere every frame is drawn.
    bool window = false;
};

class Renderer {
public:
    /// SDL_Renderer on a window: the GPU renderer when the machine has a GPU, else
    /// SDL's software renderer; nullptr on failure.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window);
    /// SDL's software renderer on a surface of that many pixels; needs no display.
    static std::unique_ptr<Renderer> createOffscreen(int widthPx, int heightPx);
    /// OpenGL ES 2 into the framebuffer that is current when a frame is drawn (the
    /// phone host's EGL surface, a GL window, a test's EGL context); nullptr when no
    /// GL context is current or the build has no GL backend.
    static std::unique_ptr<Renderer> createForCurrentGl(GlTarget target);
    /// Whether a window should be a GL window for createForCurrentGl: the build has the
    /// GL backend and the machine a GPU; BF_RENDERER=gl or =sdl in the environment decides instead.
    static bool windowPrefersGl();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Whether frames go to a surface of ours rather than to a window or a GL framebuffer.
    bool isOffscreen() const { return offscreen_; }
    /// SDL's software renderer (offscreen, or a window without a GPU driver).
    bool isSoftware() const;
    /// Draws with OpenGL ES.
    bool isGl() const { return gl_; }
    /// The GL context it drew into is gone, its textures with it (the phone's surface was
    /// made anew): from now on it frees nothing; replace it.
    void contextLost();
    /// Whether present() waits for the display's refresh.
    bool hasVsync() const;
    /// Output size in pixels (a high-DPI window has more pixels than points).
    int getWidth() const;
    int getHeight() const;

    /// Draws the running scene: clears to clear, collects the director's draw list
    /// (sorted by global z) and draws it at the director's content scale into its
    /// view rectangle, black bars round it where the view leaves any. In a
    /// window, a frame that would look exactly as the one shown is not drawn
    /// again; false then, and there is nothing new to present.
    bool renderFrame(Director& director, Color4B clear);
    /// The window lost what it showed (uncovered, resized): draw the next frame in full.
    void invalidate();
    /// Draws a tree that is not the running scene (tools, tests): root's world is
    /// the identity, pixelsPerUnit maps design units to pixels.
    void renderTree(Node& root, float pixelsPerUnit, Color4B clear);
    /// Shows the frame in an SDL window; nothing elsewhere (a GL window swaps itself).
    void present();

    /// The last frame drawn, at the output size.
    PixelImage readPixels();
    /// The same into a caller's buffer of getHeight() rows of pitch bytes (RGBA);
    /// false when it fails. Allocates nothing, for a frame copied out every frame.
    bool readPixels(void* rgba, int pitch);
    /// Writes the last frame as a PNG at the window size (the output size offscreen);
    /// false, with the reason in error when given, if the file is not whole.
    bool saveScreenshot(const std::string& path, std::string* error = nullptr);

    // --- what nodes call from draw()
    /// Pixels per design unit of the frame being drawn.
    float getScale() const { return scale_; }
    /// A textured quad: srcPx in texture pixels (top-left origin), corners in
    /// world units in the order bottom-left, bottom-right, top-right, top-left.
    void addQuad(Texture* texture, const Rect& srcPx, const Vec2 corners[4], Color4B color, BlendMode blend);
    /// A textured quad with its own texture coordinates, in corner order.
    void addQuadUV(Texture* texture, const Vec2 corners[4], const Vec2 uv[4], Color4B color, BlendMode blend);
    /// A solid quad (corners as for addQuad).
    void addSolidQuad(const Vec2 corners[4], Color4B color, BlendMode blend = BlendMode::ALPHA);
    /// Triangles in a node's space: world maps the positions, tint multiplies every
    /// vertex colour. A null texture draws them in solid colour.
    void addTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount, const Transform& world, Color4B tint, BlendMode blend);

    /// Draw calls of the last frame (geometry batches, copies and fills).
    int getLastDrawCalls() const { return lastDrawCalls_; }
    /// Times the last frame bound another texture than the draw call before it drew with.
    int getLastTextureBinds() const { return lastTextureBinds_; }
    /// Of the draw calls, the quads that went out as a rectangle copy or fill.
    int getLastRectCalls() const { return lastRectCalls_; }
    /// Errors the GL reported while drawing the last frame (0 on other backends).
    int getLastGlErrors() const { return lastGlErrors_; }
    /// Whether a backend that has rectangle paths (SDL's software renderer) may draw
    /// axis-aligned quads as copies and fills (on by default); off, everything is
    /// batched geometry as on a GPU.
    void setRectPaths(bool on);
    bool getRectPaths() const { return rectPaths_; }
    /// Vertices of the last frame.
    int getLastVertexCount() const;
    /// The quads of the last frame in drawing order; meshes that are not one quad are left out.
    std::vector<DrawnQuad> getLastQuads() const;

private:
    friend class Texture;

    Renderer(std::unique_ptr<detail::RenderBackend> backend, bool offscreen, bool gl);
    bool initCommon();
    /// view: where world y = 0 ... the frame's top lands, in output pixels.
    void beginFrame(float pixelsPerUnit, const Rect& view, Color4B clear);
    void drawList(const DrawList& list);
    void endFrame();
    detail::Frame currentFrame() const;
    void drawBatches();
    /// Whether this frame's batches and vertices are the shown frame's, to the bit.
    bool sameAsShown() const;
    void keepAsShown();
    detail::Batch* batchFor(Texture* texture, uintptr_t gpu, BlendMode blend);
    void clipOf(bool& clipped, int& x, int& y, int& w, int& h) const;
    /// The backend's copy of texture (Texture::upload keeps it); 0 on failure.
    uintptr_t createGpuCopy(const Texture& texture);
    void destroyGpuCopy(uintptr_t handle);
    /// Alive exactly as long as this renderer; textures hold it weakly to know
    /// whether their copy still exists.
    std::shared_ptr<void> lifeToken() const { return token_; }

    std::unique_ptr<detail::RenderBackend> backend_;
    bool offscreen_ = false;
    bool gl_ = false;
    bool rectPaths_ = true;
    std::shared_ptr<void> token_;
    std::shared_ptr<Texture> white_;

    float scale_ = 1.f;
    Rect view_;  // where the frame's visible area is drawn, in output pixels (top-left origin)
    SDL_Window* window_ = nullptr;
    Transform toPixel_;
    Color4B clear_{0, 0, 0, 255};
    const DrawState* state_ = nullptr;  // of the command being drawn
    bool drawing_ = false;

    // Reused every frame so a steady frame allocates nothing.
    DrawList list_;
    std::vector<detail::Batch> batches_;
    std::vector<detail::Mesh> meshes_;
    std::vector<detail::PixelVertex> vertices_;
    std::vector<int> indices_;
    int lastDrawCalls_ = 0, lastTextureBinds_ = 0, lastRectCalls_ = 0, lastGlErrors_ = 0;
    // The frame the window shows, to tell whether a new one would look the same.
    bool shown_ = false;
    Color4B shownClear_{0, 0, 0, 0};
    int shownW_ = 0, shownH_ = 0;
    Rect shownView_;
    std::vector<detail::Batch> shownBatches_;
    std::vector<detail::Mesh> shownMeshes_;
    std::vector<detail::PixelVertex> shownVertices_;
    std::vector<int> shownIndices_;
};

}  // namespace pf
