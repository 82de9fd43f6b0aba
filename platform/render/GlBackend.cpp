// The OpenGL ES 2 backend: the batches drawn into whatever framebuffer is
// current on the calling thread (the phone host's EGL surface, a desktop GL
// window, a test's surfaceless EGL context). It draws into a context it does
// not own, so it sets every piece of GL state it relies on before each frame
// and puts the host's back afterwards. A frame is one vertex and one index
// upload and one glDrawElements per batch.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/detail/RenderBackend.h"

namespace pf {
namespace detail {
namespace {

// Errors the GL reported: checked after every call in debug builds, once a frame in all.
int g_glErrors = 0;

// Empties GL's error queue into stderr and the running count. The cap of 16 ends the loop on a
// context that answers each glGetError with another error, as a lost one can.
int drainGlErrors(const char* where) {
    int n = 0;
    for (GLenum e = glGetError(); e != GL_NO_ERROR && n < 16; e = glGetError(), ++n)
        std::fprintf(stderr, "brickfield: GL error 0x%04x %s\n", static_cast<unsigned>(e), where);
    g_glErrors += n;
    return n;
}

// Debug builds check every call of the frame path and name the one that failed.
#ifndef NDEBUG
void checkGl(const char* call, const char* file, int line) {
    // Reading an error clears it, so one found here is counted here and is not met again by
    // drainGlErrors.
    int n = 0;
    for (GLenum e = glGetError(); e != GL_NO_ERROR && n < 16; e = glGetError(), ++n)
        std::fprintf(stderr, "brickfield: GL error 0x%04x after %s (%s:%d)\n", static_cast<unsigned>(e), call,
                     file, line);
    g_glErrors += n;
}
// The do/while makes the call and its check one statement, so the macro stays whole under an if
// without braces. #call turns the call's text into the name printed.
#define GL_CALL(call)                       \
    do {                                    \
        call;                               \
        checkGl(#call, __FILE__, __LINE__); \
    } while (0)
#else
#define GL_CALL(call) call
#endif

// Fixed locations, bound before linking. HostState saves exactly attributes 0 to 2, so a fourth
// attribute here needs a larger array and longer loops there.
constexpr GLuint kPosition = 0, kColor = 1, kUv = 2;

// Pixels (y down) to clip space; the texture tinted by the vertex colour, straight alpha.
constexpr const char* kVertexShader = R"(#version 100
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_uv;
uniform vec2 u_toClip;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = vec4(a_position.x * u_toClip.x - 1.0, 1.0 - a_position.y * u_toClip.y, 0.0, 1.0);
}
)";

// ES 2 leaves highp optional in fragment shaders, so mediump is the fallback; with highp alone the
// shader would not compile on a GPU that lacks it. Coordinates into large textures are what profit
// from the precision.
constexpr const char* kFragmentShader = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// The caller owns the shader that comes back; 0 means failure, with the half-made shader already
// deleted and the driver's log printed.
GLuint compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    if (!s) return 0;
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {0};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        std::fprintf(stderr, "brickfield: the GL %s shader does not compile: %s\n",
                     kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

/// Everything of the host's GL state that a frame changes, to put back afterwards.
struct HostState {
    GLint program = 0, activeTexture = 0, texture = 0, arrayBuffer = 0, elementBuffer = 0, framebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0}, scissorBox[4] = {0, 0, 0, 0};
    GLboolean blend = 0, cullFace = 0, depthTest = 0, stencilTest = 0, scissorTest = 0, dither = 0,
              polygonOffset = 0, alphaToCoverage = 0, sampleCoverage = 0;
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
    GLint blendEquationRgb = 0, blendEquationAlpha = 0;
    GLboolean colorMask[4] = {1, 1, 1, 1};
    GLfloat clearColor[4] = {0.f, 0.f, 0.f, 0.f};
    GLint unpackAlignment = 4, packAlignment = 4;
    struct Attribute {
        GLint enabled = 0, size = 4, type = GL_FLOAT, normalized = 0, stride = 0, buffer = 0;
        void* pointer = nullptr;
    } attributes[3];

    void save() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        // The active unit is read before unit 0 is selected, because the 2D binding is kept per
        // unit and the frame only touches unit 0's.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        blend = glIsEnabled(GL_BLEND);
        cullFace = glIsEnabled(GL_CULL_FACE);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        stencilTest = glIsEnabled(GL_STENCIL_TEST);
        scissorTest = glIsEnabled(GL_SCISSOR_TEST);
        dither = glIsEnabled(GL_DITHER);
        polygonOffset = glIsEnabled(GL_POLYGON_OFFSET_FILL);
        alphaToCoverage = glIsEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE);
        sampleCoverage = glIsEnabled(GL_SAMPLE_COVERAGE);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquationRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEquationAlpha);
        glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
        glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
        for (GLuint i = 0; i < 3; ++i) {
            Attribute& a = attributes[i];
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &a.enabled);
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &a.buffer);
            glGetVertexAttribPointerv(i, GL_VERTEX_ATTRIB_ARRAY_POINTER, &a.pointer);
        }
    }

    void restore() const {
        for (GLuint i = 0; i < 3; ++i) {
            const Attribute& a = attributes[i];
            // glVertexAttribPointer captures whatever buffer is bound to GL_ARRAY_BUFFER at that
            // moment, so each attribute's own buffer is bound first. The host's plain array
            // binding comes back further down, after this loop has stopped changing it.
            glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(a.buffer));
            glVertexAttribPointer(i, a.size, static_cast<GLenum>(a.type),
                                  static_cast<GLboolean>(a.normalized), a.stride, a.pointer);
            if (a.enabled)
                glEnableVertexAttribArray(i);
            else
                glDisableVertexAttribArray(i);
        }
        glUseProgram(static_cast<GLuint>(program));
        // Unit 0 is still the active one here, left so by save() and setUp(), so the binding goes
        // back where it was read; only then is the host's unit selected.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(elementBuffer));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
        auto enable = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        enable(GL_BLEND, blend);
        enable(GL_CULL_FACE, cullFace);
        enable(GL_DEPTH_TEST, depthTest);
        enable(GL_STENCIL_TEST, stencilTest);
        enable(GL_SCISSOR_TEST, scissorTest);
        enable(GL_DITHER, dither);
        enable(GL_POLYGON_OFFSET_FILL, polygonOffset);
        enable(GL_SAMPLE_ALPHA_TO_COVERAGE, alphaToCoverage);
        enable(GL_SAMPLE_COVERAGE, sampleCoverage);
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
        glBlendEquationSeparate(static_cast<GLenum>(blendEquationRgb),
                                static_cast<GLenum>(blendEquationAlpha));
        glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
        glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
        glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    }
};

// Two triangles that share the diagonal from corner 0 to corner 2; upload() snaps only meshes
// indexed this way, as snapToPixels relies on the corner order.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
constexpr float kSlack = 1e-3f;

bool near(float a, float b) {
    return std::fabs(a - b) <= kSlack;
}

// Puts an image drawn at its own size (a text, an unscaled sprite) on whole
// pixels, as the software renderer copies it: sampled linearly between pixels
// it would come out blurred. q holds the corners bottom-left, bottom-right,
// top-right, top-left; an axis-aligned quad whose texture runs along its sides.
void snapToPixels(PixelVertex* q, const Texture& texture) {
    if (!near(q[0].y, q[1].y) || !near(q[2].y, q[3].y) || !near(q[0].x, q[3].x) || !near(q[1].x, q[2].x))
        return;
    // u must stay constant down the left and right sides and v along the bottom and top. Mirrored
    // images pass, since the direction in which the values run is not looked at.
    if (q[0].u != q[3].u || q[1].u != q[2].u || q[0].v != q[1].v || q[2].v != q[3].v) return;
    // The texels the quad covers: u from 0 to 0.5 on a texture 64 pixels wide is 32.
    const float texelsW = std::fabs(q[1].u - q[0].u) * static_cast<float>(texture.getPixelsWide());
    const float texelsH = std::fabs(q[3].v - q[0].v) * static_cast<float>(texture.getPixelsHigh());
    const float w = std::fabs(q[1].x - q[0].x), h = std::fabs(q[3].y - q[0].y);
    // Half a pixel or more of difference means the image is drawn scaled and needs its linear
    // sampling.
    if (std::fabs(w - texelsW) >= 0.5f || std::fabs(h - texelsH) >= 0.5f) return;
    const float tw = std::floor(texelsW + 0.5f), th = std::floor(texelsH + 0.5f);
    if (!near(texelsW, tw) || !near(texelsH, th)) return;  // a crop off whole texels stays where it is
    // The near edge is rounded and the far one placed a whole texel count from it: 32 texels at x
    // = 10.3 land on 10 and 42, so texel centres meet pixel centres.
    const float left = std::floor(std::min(q[0].x, q[1].x) + 0.5f);
    const float top = std::floor(std::min(q[0].y, q[3].y) + 0.5f);
    // Taken before the loop, which overwrites the corners they come from.
    const float leftmost = std::min(q[0].x, q[1].x), topmost = std::min(q[0].y, q[3].y);
    for (int i = 0; i < 4; ++i) {
        // Each corner goes to the side it was on, so a mirrored quad stays mirrored; u and v are
        // not touched.
        q[i].x = q[i].x <= leftmost + kSlack ? left : left + tw;
        q[i].y = q[i].y <= topmost + kSlack ? top : top + th;
    }
}

/// Where the frame lands in the framebuffer, in GL's pixels (y up).
struct Viewport {
    int x = 0, y = 0, w = 0, h = 0;
};

class GlBackend final : public RenderBackend {
public:
    GlBackend(std::function<void(int&, int&)> size, bool window) : size_(std::move(size)), window_(window) {}
    ~GlBackend() override;

    /// Compiles the program and makes the buffers; false without a usable context.
    bool init();

    void outputSize(int& w, int& h) const override {
        w = h = 0;
        if (size_) size_(w, h);
    }
    bool keepsShownFrame() const override { return window_; }

    uintptr_t createTexture(const Texture& texture) override;
    void destroyTexture(uintptr_t handle) override;

    FrameStats draw(const Frame& frame) override;
    bool readPixels(const Frame& frame, void* rgba, int pitch) override;
    void contextLost() override { lost_ = true; }

private:
    void setUp(const Frame& frame, const Viewport& vp);
    /// The background and the batches into the current framebuffer; bars black round the view.
    void drawFrame(const Frame& frame, FrameStats& stats);
    /// The frame's vertices and indices into the buffers.
    void upload(const Frame& frame);
    void pointAttributes(int firstVertex);

    std::function<void(int&, int&)> size_;
    bool window_ = false;
    // Set by contextLost() and not cleared again: from then on textures are refused, draws and
    // read-backs do nothing and the destructor makes no GL calls, as the names died with the
    // context.
    bool lost_ = false;
    GLuint program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    GLint toClip_ = -1, sampler_ = -1;
    GLint maxTextureSize_ = 0;
    bool wideIndices_ = false;  // 32-bit indices (OES_element_index_uint, core in ES 3)
    bool warnedTooBig_ = false;
    std::vector<GLuint> live_;     // every texture of ours, freed with the backend
    std::vector<GLuint> doomed_;   // freed at the next frame, when the context is surely current
    std::vector<uint16_t> short_;  // kept between frames: a steady frame allocates nothing
    std::vector<uint32_t> wide_;
    std::vector<uint8_t> rows_;
    std::vector<PixelVertex> snapped_;
    bool frameWide_ = false;  // this frame's indices are 32-bit
    // Filled by save() at the start of draw() and readPixels(); the two may not nest, as they
    // share this one copy.
    HostState host_;
};

GlBackend::~GlBackend() {
    // program_ is 0 when init() did not get as far as a linked program, and then there is nothing
    // to free. Otherwise the context has to be current here.
    if (lost_ || !program_) return;
    doomed_.insert(doomed_.end(), live_.begin(), live_.end());
    if (!doomed_.empty()) glDeleteTextures(static_cast<GLsizei>(doomed_.size()), doomed_.data());
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteProgram(program_);
}

bool GlBackend::init() {
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) return false;  // no context is current on this thread
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glBindAttribLocation(program_, kPosition, "a_position");
    glBindAttribLocation(program_, kColor, "a_color");
    glBindAttribLocation(program_, kUv, "a_uv");
    glLinkProgram(program_);
    glDeleteShader(vs);  // they go with the program
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[512] = {0};
        glGetProgramInfoLog(program_, sizeof(log) - 1, nullptr, log);
        std::fprintf(stderr, "brickfield: the GL program does not link: %s\n", log);
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    toClip_ = glGetUniformLocation(program_, "u_toClip");
    sampler_ = glGetUniformLocation(program_, "u_texture");
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // A version text that does not start with "OpenGL ES 2" counts as able to use 32-bit indices,
    // so "OpenGL ES 3.2" passes without the extension; an ES 2 context needs it listed.
    wideIndices_ = std::strncmp(reinterpret_cast<const char*>(version), "OpenGL ES 2", 11) != 0 ||
                   (extensions && std::strstr(extensions, "GL_OES_element_index_uint"));
    // Emptied here so that errors from setting up are not counted in the first frame's stats.
    drainGlErrors("while setting up the GL renderer");
    // A failure here leaves program_ set, so the destructor still frees the program and whichever
    // buffer was made; GL ignores the name 0.
    return vertexBuffer_ && indexBuffer_;
}

// The GL name itself is the handle, and 0 means no texture. The surface must hold four bytes per
// pixel in R, G, B, A order, as the upload reads it without a check.
uintptr_t GlBackend::createTexture(const Texture& texture) {
    if (lost_) return 0;
    const SDL_Surface* s = texture.getSurface();
    if (!s || s->w <= 0 || s->h <= 0) return 0;
    // An oversized image would make glTexImage2D fail and leave a texture without storage.
    if (s->w > maxTextureSize_ || s->h > maxTextureSize_) {
        if (!warnedTooBig_)
            std::fprintf(stderr, "brickfield: %s is %dx%d pixels, more than this GPU's %d; it is not drawn\n",
                         texture.getName().c_str(), s->w, s->h, maxTextureSize_);
        warnedTooBig_ = true;
        return 0;
    }
    // Called while the frame is gathered, outside draw(): the host's binding and
    // unpacking are put back at once.
    GLint bound = 0, alignment = 4, unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name) {
        GL_CALL(glBindTexture(GL_TEXTURE_2D, name));
        GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        // Rows are w * 4 bytes, which is already a multiple of 4, so this alignment adds no
        // padding.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // GLES 2 has no row length: padded rows are packed first.
        const uint8_t* pixels = static_cast<const uint8_t*>(s->pixels);
        const size_t row = static_cast<size_t>(s->w) * 4;
        std::vector<uint8_t> packed;
        // A width of 3 makes rows of 12 bytes; with a pitch of 16, GL would look for the second
        // row at byte 12 instead of 16, so the rows are copied close together.
        if (static_cast<size_t>(s->pitch) != row) {
            packed.resize(row * static_cast<size_t>(s->h));
            for (int y = 0; y < s->h; ++y)
                std::memcpy(&packed[row * static_cast<size_t>(y)], pixels + y * s->pitch, row);
            pixels = packed.data();
        }
        GL_CALL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, s->w, s->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels));
        live_.push_back(name);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glActiveTexture(static_cast<GLenum>(unit));
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return name;
}

void GlBackend::destroyTexture(uintptr_t handle) {
    const GLuint name = static_cast<GLuint>(handle);
    auto it = std::find(live_.begin(), live_.end(), name);
    // A handle that is 0, unknown or already given back is ignored, so no name is queued twice.
    if (it == live_.end()) return;
    *it = live_.back();
    live_.pop_back();
    doomed_.push_back(name);
}

void GlBackend::upload(const Frame& frame) {
    const std::vector<Batch>& batches = *frame.batches;
    int largest = 0;
    for (const Batch& b : batches) largest = std::max(largest, b.vertexCount);
    // Sixteen bits reach vertex 65535, so a batch of up to 65536 vertices fits them. The choice is
    // made once for the frame because all indices share one buffer.
    frameWide_ = largest > 65536 && wideIndices_;
    const std::vector<int>& indices = *frame.indices;
    // Snapping moves corners, so it works on a copy and the frame's own vertices stay as they
    // came.
    snapped_.assign(frame.vertices->begin(), frame.vertices->end());
    for (const Batch& b : batches) {
        if (b.solid) continue;  // one colour: nothing to blur
        for (int mi = b.firstMesh; mi < b.firstMesh + b.meshCount; ++mi) {
            const Mesh& m = (*frame.meshes)[static_cast<size_t>(mi)];
            if (m.vertexCount != 4 || m.indexCount != 6) continue;
            const int local = m.firstVertex - b.firstVertex;  // the mesh's indices count from its batch
            // With the batch at vertex 100 and the mesh at 108, local is 8 and the pattern to
            // match is 8, 9, 10, 8, 10, 11.
            bool plain = true;
            for (int i = 0; i < 6; ++i)
                plain = plain && indices[static_cast<size_t>(m.firstIndex + i)] - local == kQuadIndices[i];
            if (plain) snapToPixels(&snapped_[static_cast<size_t>(m.firstVertex)], *b.texture);
        }
    }
    const GLsizeiptr vertexBytes = static_cast<GLsizeiptr>(snapped_.size() * sizeof(PixelVertex));
    GL_CALL(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_));
    // A fresh store every frame lets the driver hand out new memory while the GPU may still read
    // the last one.
    GL_CALL(glBufferData(GL_ARRAY_BUFFER, vertexBytes, snapped_.data(), GL_STREAM_DRAW));
    GL_CALL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_));
    // The indices count from their batch's first vertex: each batch points the attributes there.
    if (frameWide_) {
        wide_.assign(indices.begin(), indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(wide_.size() * sizeof(uint32_t)),
                     wide_.data(), GL_STREAM_DRAW);
    } else {
        short_.resize(indices.size());
        // With a batch over 65536 vertices on a GPU without wide indices this cuts values off;
        // drawFrame() skips that batch, so they are not used.
        for (size_t i = 0; i < indices.size(); ++i) short_[i] = static_cast<uint16_t>(indices[i]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(short_.size() * sizeof(uint16_t)),
                     short_.data(), GL_STREAM_DRAW);
    }
}

// ES 2 has no base vertex for a draw call, so the attributes are moved to the batch's first vertex
// instead. With a buffer bound the pointer argument is a byte offset, so vertexBuffer_ must still
// be bound, as upload() leaves it.
void GlBackend::pointAttributes(int firstVertex) {
    const char* base =
        reinterpret_cast<const char*>(static_cast<uintptr_t>(firstVertex) * sizeof(PixelVertex));
    const GLsizei stride = sizeof(PixelVertex);
    GL_CALL(glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(PixelVertex, x)));
    // GL_TRUE maps bytes 0 to 255 onto 0.0 to 1.0; four are read from r onwards, so g, b and a
    // must follow it directly in PixelVertex.
    GL_CALL(
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(PixelVertex, r)));
    GL_CALL(glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(PixelVertex, u)));
}

// States the host may have left on, such as culling or a depth test, would drop or alter the
// quads. The scissor test is not set here because drawFrame() sets it together with its box.
void GlBackend::setUp(const Frame& frame, const Viewport& vp) {
    GL_CALL(glDisable(GL_CULL_FACE));
    GL_CALL(glDisable(GL_DEPTH_TEST));
    GL_CALL(glDisable(GL_STENCIL_TEST));
    GL_CALL(glDisable(GL_DITHER));
    GL_CALL(glDisable(GL_POLYGON_OFFSET_FILL));
    GL_CALL(glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE));
    GL_CALL(glDisable(GL_SAMPLE_COVERAGE));
    GL_CALL(glEnable(GL_BLEND));
    GL_CALL(glBlendEquation(GL_FUNC_ADD));
    GL_CALL(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
    GL_CALL(glViewport(vp.x, vp.y, vp.w, vp.h));
    GL_CALL(glUseProgram(program_));
    // For a frame 200 wide the factor is 0.01: x = 0 gives -1 and x = 200 gives 1, while y = 0
    // gives 1, the top.
    GL_CALL(
        glUniform2f(toClip_, 2.f / static_cast<float>(frame.width), 2.f / static_cast<float>(frame.height)));
    GL_CALL(glUniform1i(sampler_, 0));
    GL_CALL(glActiveTexture(GL_TEXTURE0));
    GL_CALL(glEnableVertexAttribArray(kPosition));
    GL_CALL(glEnableVertexAttribArray(kColor));
    GL_CALL(glEnableVertexAttribArray(kUv));
}

void GlBackend::drawFrame(const Frame& frame, FrameStats& stats) {
    if (frame.width <= 0 || frame.height <= 0) return;
    const Viewport out{0, 0, frame.width, frame.height};
    setUp(frame, out);
    // The view in GL's pixels (rows from the bottom); the vertices carry its offset.
    const bool bars = frame.hasBars();
    // Frame rows count from the top, GL's from the bottom: in a frame 100 high, a view at 10 with
    // height 60 starts at 100 - 10 - 60 = 30.
    const Viewport vp =
        bars ? Viewport{frame.viewX, frame.height - frame.viewY - frame.viewH, frame.viewW, frame.viewH}
             : out;
    if (bars) {
        // Only the frame's own pixels: a host's framebuffer may be larger.
        GL_CALL(glEnable(GL_SCISSOR_TEST));
        // glClear obeys the scissor box but not the viewport, which is why the box is set before
        // each clear.
        GL_CALL(glScissor(0, 0, frame.width, frame.height));
        GL_CALL(glClearColor(0.f, 0.f, 0.f, 1.f));
        GL_CALL(glClear(GL_COLOR_BUFFER_BIT));
    }
    GL_CALL(glEnable(GL_SCISSOR_TEST));
    GL_CALL(glScissor(vp.x, vp.y, vp.w, vp.h));
    GL_CALL(glClearColor(frame.clear.r / 255.f, frame.clear.g / 255.f, frame.clear.b / 255.f,
                         frame.clear.a / 255.f));
    GL_CALL(glClear(GL_COLOR_BUFFER_BIT));
    upload(frame);

    // What GL was last told, to leave out repeated calls. The starting -1 values match no real
    // mode or box, so the first batch drawn sets both.
    GLuint bound = 0;
    int blend = -1;
    int clip[4] = {-1, -1, -1, -1};
    for (const Batch& b : *frame.batches) {
        if (b.indexCount <= 0) continue;
        // Its indices were cut to 16 bits in upload() and would draw the wrong vertices.
        if (b.vertexCount > 65536 && !frameWide_) {
            if (!warnedTooBig_)
                std::fprintf(stderr, "brickfield: a batch of %d vertices needs 32-bit indices; not drawn\n",
                             b.vertexCount);
            warnedTooBig_ = true;
            continue;
        }
        if (b.clipped && (b.clipW <= 0 || b.clipH <= 0)) continue;
        // The clip in frame pixels (y down) to GL's (y up), kept inside the view.
        int want[4] = {vp.x, vp.y, vp.w, vp.h};
        if (b.clipped) {
            const int x0 = std::max(vp.x, b.clipX), x1 = std::min(vp.x + vp.w, b.clipX + b.clipW);
            // In a frame 100 high, a clip at 20 with height 30 covers GL rows 50 to 80; it is then
            // cut to the view.
            const int glY = frame.height - b.clipY - b.clipH;
            const int y0 = std::max(vp.y, glY), y1 = std::min(vp.y + vp.h, glY + b.clipH);
            if (x1 <= x0 || y1 <= y0) continue;
            want[0] = x0;
            want[1] = y0;
            want[2] = x1 - x0;
            want[3] = y1 - y0;
        }
        if (!std::equal(want, want + 4, clip)) {
            GL_CALL(glScissor(want[0], want[1], want[2], want[3]));
            std::copy(want, want + 4, clip);
        }
        const int mode = static_cast<int>(b.blend);
        if (mode != blend) {
            // Colours carry straight alpha, so they are weighted by it here. The normal mode adds
            // coverage up, 0.5 over 0.5 giving 0.5 + 0.5 * 0.5 = 0.75, while ADDITIVE keeps the
            // alpha already in the framebuffer.
            if (b.blend == BlendMode::ADDITIVE)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            blend = mode;
        }
        const GLuint texture = static_cast<GLuint>(b.gpu);
        if (texture != bound) {
            GL_CALL(glBindTexture(GL_TEXTURE_2D, texture));
            bound = texture;
            ++stats.textureBinds;
        }
        pointAttributes(b.firstVertex);
        const size_t indexSize = frameWide_ ? sizeof(uint32_t) : sizeof(uint16_t);
        const GLenum type = frameWide_ ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        // A byte offset into the bound index buffer: index 12 is byte 24 with 16-bit indices and
        // 48 with 32-bit ones.
        const void* first = reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstIndex) * indexSize);
        GL_CALL(glDrawElements(GL_TRIANGLES, b.indexCount, type, first));
        ++stats.drawCalls;
    }
}

FrameStats GlBackend::draw(const Frame& frame) {
    FrameStats stats;
    if (lost_ || !program_) return stats;
    // The counter only grows, so this frame's errors are the difference at the end; that takes in
    // those checkGl has already read from GL.
    const int before = g_glErrors;
    host_.save();
    if (!doomed_.empty()) {
        glDeleteTextures(static_cast<GLsizei>(doomed_.size()), doomed_.data());
        doomed_.clear();
    }
    drawFrame(frame, stats);
    host_.restore();
    drainGlErrors("while drawing a frame");
    stats.glErrors = g_glErrors - before;
    return stats;
}

// rgba takes frame.height rows, pitch bytes apart, top row first; pitch must be at least width *
// 4. The frame is drawn a second time, so the textures of its batches have to be alive still.
bool GlBackend::readPixels(const Frame& frame, void* rgba, int pitch) {
    if (lost_ || !program_ || frame.width <= 0 || frame.height <= 0) return false;
    host_.save();
    // The frame drawn again, at its own size, into a framebuffer of ours: a
    // window's back buffer is undefined after a swap, and smaller when resized.
    GLuint target = 0, fbo = 0;
    GL_CALL(glGenTextures(1, &target));
    GL_CALL(glBindTexture(GL_TEXTURE_2D, target));
    GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
    GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
    GL_CALL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, frame.width, frame.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr));
    GL_CALL(glGenFramebuffers(1, &fbo));
    GL_CALL(glBindFramebuffer(GL_FRAMEBUFFER, fbo));
    GL_CALL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0));
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        FrameStats ignored;
        drawFrame(frame, ignored);
        const size_t row = static_cast<size_t>(frame.width) * 4;
        rows_.resize(row * static_cast<size_t>(frame.height));
        GL_CALL(glPixelStorei(GL_PACK_ALIGNMENT, 4));
        GL_CALL(glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, rows_.data()));
        // GL's rows run bottom up.
        for (int y = 0; y < frame.height; ++y)
            std::memcpy(static_cast<uint8_t*>(rgba) + static_cast<size_t>(y) * pitch,
                        &rows_[row * static_cast<size_t>(frame.height - 1 - y)], row);
    }
    // Deleting the framebuffer in use would drop the binding to 0, so the host's is bound first.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(host_.framebuffer));
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &target);
    host_.restore();
    // The drain stands first so that it runs even when ok is false; otherwise errors would wait in
    // the queue for the next frame.
    return drainGlErrors("while reading a frame back") == 0 && ok;
}

}  // namespace

bool hasGlBackend() {
    return true;
}

// Needs the context current on the calling thread. When init() fails, the backend is destroyed on
// the way out and frees what it had made; the caller gets null.
std::unique_ptr<RenderBackend> createGlBackend(std::function<void(int&, int&)> outputSize, bool window) {
    auto backend = std::make_unique<GlBackend>(std::move(outputSize), window);
    if (!backend->init()) return nullptr;
    return backend;
}

}  // namespace detail
}  // namespace pf
