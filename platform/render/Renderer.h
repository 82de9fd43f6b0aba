#pragma once
// Draws the scene graph with SDL_Renderer into a window or an offscreen surface
// with the same code. World points are design units, y up, (0, 0) at the
// bottom-left of the visible area; a pixel is world × content scale, y flipped.
// Consecutive triangles of one texture, blend mode and clip rectangle go to the
// GPU as one SDL_RenderGeometry call. SDL's software renderer draws a rectangle
// copy or fill many times faster than the same quad as triangles, so there an
// axis-aligned quad of one colour goes out as SDL_RenderCopy (a texture) or
// SDL_RenderFillRect (a solid colour) instead.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Node.h"

struct SDL_Color;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace pf {

class Director;
class Texture;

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

/// The colour a node's vertices get: its colour and opacity after cascading.
inline Color4B displayedColor(const DrawCommand& cmd) {
    return {cmd.state.color.r, cmd.state.color.g, cmd.state.color.b, cmd.state.opacity};
}

class Renderer {
public:
    /// Hardware renderer for a window, software when no GPU driver works; nullptr on failure.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window);
    /// Software renderer on a surface of that many pixels; needs no display.
    static std::unique_ptr<Renderer> createOffscreen(int widthPx, int heightPx);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    bool isOffscreen() const { return window_ == nullptr; }
    /// SDL's software renderer (offscreen, or a window without a GPU driver).
    bool isSoftware() const { return software_; }
    /// Output size in pixels.
    /// Output size in pixels: the fixed frame size when one is set, else the target's.
    int getWidth() const;
    int getHeight() const;
    /// Keeps drawing a frame of w × h pixels however the window's size changes:
    /// SDL scales it to fit, centred, with black bars where the shapes differ,
    /// and maps mouse positions through the same scale.
    void setFixedFrame(int w, int h);

    /// Draws the running scene: clears to clear, collects the director's draw list
    /// (sorted by global z) and draws it at the director's content scale. In a
    /// window, a frame that would look exactly as the one shown is not drawn
    /// again; false then, and there is nothing new to present.
    bool renderFrame(Director& director, Color4B clear);
    /// The window lost what it showed (uncovered, resized): draw the next frame in full.
    void invalidate() { shown_ = false; }
    /// Draws a tree that is not the running scene (tools, tests): root's world is
    /// the identity, pixelsPerUnit maps design units to pixels.
    void renderTree(Node& root, float pixelsPerUnit, Color4B clear);
    /// Shows the frame in the window; nothing offscreen.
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

    /// SDL draw calls of the last frame (geometry batches, copies and fills).
    int getLastDrawCalls() const { return lastDrawCalls_; }
    /// Of those, the quads that went out as a rectangle copy or fill.
    int getLastRectCalls() const { return lastRectCalls_; }
    /// Whether the software renderer may draw axis-aligned quads as copies and
    /// fills (on by default); off, everything is batched geometry as on a GPU.
    void setRectPaths(bool on) { rectPaths_ = on; }
    bool getRectPaths() const { return rectPaths_; }
    /// Vertices of the last frame.
    int getLastVertexCount() const;

    /// Alive exactly as long as this renderer; textures hold it weakly to know
    /// whether their GPU copy still exists.
    std::shared_ptr<void> lifeToken() const { return token_; }

private:
    struct Batch {
        enum class Kind : uint8_t { GEOMETRY, COPY, FILL };
        Kind kind = Kind::GEOMETRY;
        std::shared_ptr<Texture> texture;  // held so a replay never meets a dead texture
        SDL_Texture* gpu = nullptr;
        BlendMode blend = BlendMode::ALPHA;
        // A copy or fill: the pixel rectangle, the texel rectangle, the colour, the flips.
        float dstX = 0.f, dstY = 0.f, dstW = 0.f, dstH = 0.f;
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
        uint8_t r = 255, g = 255, b = 255, a = 255;
        int flip = 0;
        double angle = 0.0;  // a turned copy: degrees clockwise about the rectangle's centre
        bool clipped = false;
        int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
        int firstVertex = 0, vertexCount = 0;
        int firstIndex = 0, indexCount = 0;

        /// A copy's or fill's colour: the one colour of its corners.
        void setTint(const SDL_Color& c);
        /// A copy's texel rectangle and flips, from the texture coordinates (0 to 1) at
        /// its left and right edges and its top and bottom; false unless each lies on a
        /// whole texel of texture and the rectangle has an area.
        bool setTexels(const Texture& texture, float uLeft, float uRight, float vTop, float vBottom);
    };

    Renderer();
    bool initCommon();
    void beginFrame(float pixelsPerUnit, Color4B clear);
    void drawList(const DrawList& list);
    void endFrame();
    void flushBatches();
    /// Whether this frame's batches and vertices are the shown frame's, to the bit.
    bool sameAsShown() const;
    void keepAsShown();
    Batch* batchFor(Texture* texture, SDL_Texture* gpu, BlendMode blend);
    /// A quad (four pixel-space vertices, corner order) as one rectangle call when
    /// it is one; false when only triangles draw it right.
    bool addRect(Texture* texture, SDL_Texture* gpu, const SDL_Vertex* quad, BlendMode blend);
    /// A textured quad that is a turned rectangle as one turned copy; false when it is not one.
    bool addTurnedRect(Texture* texture, SDL_Texture* gpu, const SDL_Vertex* quad, BlendMode blend);
    void clipOf(bool& clipped, int& x, int& y, int& w, int& h) const;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen target
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    bool rectPaths_ = true;
    std::shared_ptr<void> token_;
    std::shared_ptr<Texture> white_;

    float scale_ = 1.f;
    int fixedW_ = 0, fixedH_ = 0;              // 0: the output follows the target
    int fixedPointsW_ = 0, fixedPointsH_ = 0;  // the window's size in points when the frame was fixed
    Transform toPixel_;
    Color4B clear_{0, 0, 0, 255};
    const DrawState* state_ = nullptr;  // of the command being drawn
    bool drawing_ = false;

    // Reused every frame so a steady frame allocates nothing.
    DrawList list_;
    std::vector<Batch> batches_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int lastDrawCalls_ = 0;
    int lastRectCalls_ = 0;
    // The frame the window shows, to tell whether a new one would look the same.
    bool shown_ = false;
    Color4B shownClear_{0, 0, 0, 0};
    int shownW_ = 0, shownH_ = 0;
    std::vector<Batch> shownBatches_;
    std::vector<SDL_Vertex> shownVertices_;
    std::vector<int> shownIndices_;
};

}  // namespace pf
