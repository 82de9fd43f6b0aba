#pragma once
// What the renderer's front hands a backend and asks of it. The front turns
// the node tree into batches of triangles in frame pixels (y down); a backend
// keeps copies of the textures and draws those batches with its own API
// (SDL_Renderer, OpenGL ES 2). Only render/ sees this header.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"

struct SDL_Window;

namespace pf {

class Texture;
enum class BlendMode : uint8_t;

namespace detail {

/// One corner in frame pixels (y down) with its colour and texture coordinate.
struct PixelVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

/// The triangles of one addTriangles call: a range of the frame's vertices and
/// indices. Its indices count from the first vertex of its batch.
struct Mesh {
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;
};

/// Consecutive meshes that share texture, blend mode and clip rectangle.
struct Batch {
    std::shared_ptr<Texture> texture;  // held so a redraw never meets a dead texture
    uintptr_t gpu = 0;                 // the backend's copy of texture
    BlendMode blend{};
    bool solid = false;  // the white texture: every pixel has its vertex colour
    bool clipped = false;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // in frame pixels, y down
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;  // the indices count from firstVertex
    int firstMesh = 0, meshCount = 0;
};

/// Everything a backend draws: the background, then the batches in order.
struct Frame {
    Color4B clear{0, 0, 0, 255};
    int width = 0, height = 0;  // the output in pixels
    // Where the scene is drawn, in output pixels (y down); black bars round it
    // where it leaves any, and nothing drawn past it shows on them.
    int viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    bool hasBars() const { return viewX > 0 || viewY > 0 || viewW < width || viewH < height; }
    const std::vector<Batch>* batches = nullptr;
    const std::vector<Mesh>* meshes = nullptr;
    const std::vector<PixelVertex>* vertices = nullptr;
    const std::vector<int>* indices = nullptr;
};

/// What one drawn frame cost.
struct FrameStats {
    int drawCalls = 0;     // calls into the drawing API that draw something
    int textureBinds = 0;  // times another texture was bound than the call before drew with
    int rectCalls = 0;     // of the draw calls, rectangle copies and fills
    int glErrors = 0;      // errors the GL reported while drawing (GL only)
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    /// The target's size in pixels (a window's drawable, a surface).
    virtual void outputSize(int& w, int& h) const = 0;
    /// Whether presenting waits for the display's refresh.
    virtual bool hasVsync() const { return false; }
    /// SDL's software renderer.
    virtual bool isSoftware() const { return false; }
    /// The target keeps showing its last frame until the next one is presented,
    /// so a frame that would look the same need not be drawn (a window).
    virtual bool keepsShownFrame() const = 0;
    /// Whether quads may go out as rectangle copies and fills where the backend has them.
    virtual void setRectPaths(bool) {}
    /// The target no longer shows the last frame drawn (uncovered, resized).
    virtual void invalidate() {}

    /// A copy of texture's pixels for this backend; 0 when it fails.
    virtual uintptr_t createTexture(const Texture& texture) = 0;
    /// Frees a copy createTexture made.
    virtual void destroyTexture(uintptr_t handle) = 0;

    /// Draws frame into the target.
    virtual FrameStats draw(const Frame& frame) = 0;
    /// The frame as RGBA rows from the top into rgba (pitch bytes a row), drawn
    /// once more where the target no longer holds it; false when it fails.
    virtual bool readPixels(const Frame& frame, void* rgba, int pitch) = 0;
    /// Shows the drawn frame (an SDL window); nothing elsewhere.
    virtual void present() {}
    /// The GL context is gone with everything in it: free nothing from now on.
    virtual void contextLost() {}
};

/// SDL_Renderer on a window: the GPU renderer when the machine has a GPU, else software.
std::unique_ptr<RenderBackend> createSdlWindowBackend(SDL_Window* window);
/// SDL's software renderer on a surface of w × h pixels.
std::unique_ptr<RenderBackend> createSdlOffscreenBackend(int w, int h);
/// OpenGL ES 2 into whatever framebuffer is current when a frame is drawn; outputSize
/// gives that framebuffer's size, window whether it keeps showing the last frame until
/// the next swap. nullptr when no context is current or the build has no GL backend.
std::unique_ptr<RenderBackend> createGlBackend(std::function<void(int& w, int& h)> outputSize, bool window);
/// Whether the build has the OpenGL ES backend.
bool hasGlBackend();
/// Whether the machine shows a GPU device (DRM or NVIDIA).
bool machineHasGpu();

}  // namespace detail
}  // namespace pf
