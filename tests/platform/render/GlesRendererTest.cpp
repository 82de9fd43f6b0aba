// The OpenGL ES renderer under Mesa's surfaceless EGL (llvmpipe, no display):
// each kind of drawing looks as the software renderer draws it, the frame
// lands in whatever framebuffer is current, the host's GL state comes back as
// it was, a sprite sheet is one texture and one draw call, dead textures are
// freed, and a lost context is left alone.
#include <GLES2/gl2.h>

#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/DrawNode.h"
#include "platform/render/Label.h"
#include "platform/render/LayerColor.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteFrame.h"
#include "tests/support/EglSurface.h"
#include "tests/support/PictureDiff.h"

namespace bftest {
namespace {

using pf::Color4B;

// Draws small scenes through the OpenGL ES renderer and checks the pixels, the draw counters and
// the GL state left behind. SetUp makes a context first and then a renderer on it, beside the
// software renderer of the base fixture, so both can draw the same scene_. The tests fill the
// scene, call glFrame() for the picture in the pbuffer, and compare it with frame(), with single
// pixels or with GL queries. The renderer has to be made and destroyed while its context is
// current, except where a test reports the context lost.
class GlesRendererTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        egl_ = std::make_unique<test::EglSurface>(kFrameW, kFrameH);
        // GTEST_SKIP returns from SetUp and the test body is not run, but TearDown still is, so
        // TearDown has to cope with a null gl_.
        if (!egl_->ok()) GTEST_SKIP() << "no OpenGL ES context: " << egl_->error();
        gl_ = makeGl(kFrameW, kFrameH);
        ASSERT_NE(gl_, nullptr);
        EXPECT_TRUE(gl_->isGl());
    }
    void TearDown() override {
        gl_.reset();  // while its context is still current
        RenderTest::TearDown();
        egl_.reset();
    }

    // The size callback captures w and h by value, since the renderer may ask for the size after
    // this call has returned.
    static std::unique_ptr<pf::Renderer> makeGl(int w, int h) {
        return pf::Renderer::createForCurrentGl(pf::GlTarget{[w, h](int& ow, int& oh) { ow = w, oh = h; }});
    }
    /// The running scene drawn by the GL renderer, read from the pbuffer it drew into.
    pf::PixelImage glFrame(Color4B clear = kBlack) {
        EXPECT_TRUE(gl_->renderFrame(director(), clear));
        EXPECT_EQ(gl_->getLastGlErrors(), 0);
        return egl_->read();
    }
    std::unique_ptr<test::EglSurface> egl_;
    std::unique_ptr<pf::Renderer> gl_;
};

std::shared_ptr<pf::Sprite> quadsSprite(float w, float h) {
    auto s = pf::Sprite::create("quads.png");
    s->setContentSize(pf::Size(w, h));
    return s;
}

struct Case {
    const char* name;
    std::function<void(pf::Scene&)> build;
};

TEST_F(GlesRendererTest, EachKindOfDrawingLooksAsTheSoftwareRendererDrawsIt) {
    // Images drawn at about their own size, as the game draws its own: the GL
    // renderer filters linearly where the software one takes the nearest texel, so
    // a texture stretched far would blur where the other shows blocks.
    // Four quadrants, so any turn or mirror shows: red, green / blue, white (top row first).
    writePng("quads.png", 64, 48, [](int x, int y) {
        if (y < 24) return x < 32 ? kRed : kGreen;
        return x < 32 ? kBlue : kWhite;
    });
    // Doubling the coordinates puts the centre between pixels 11 and 12, so the dot is
    // symmetrical. The limit of 22 means a radius of 11 pixels: on row 11, x = 1 gives 21 * 21 + 1
    // = 442, under 484 and opaque, while x = 0 gives 530 and stays transparent.
    writePng("dot.png", 24, 24, [](int x, int y) {
        const int dx = 2 * x - 23, dy = 2 * y - 23;
        return dx * dx + dy * dy < 22 * 22 ? Color4B(255, 200, 80, 255) : Color4B(0, 0, 0, 0);
    });
    const std::vector<Case> cases = {
        {"solid layers",
         [](pf::Scene& s) {
             auto a = pf::LayerColor::create(kRed, 30.f, 40.f);
             a->setPosition(10.f, 20.f);
             s.addChild(a);
             auto b = pf::LayerColor::create(Color4B(0, 200, 100, 255), 50.f, 20.f);
             b->setPosition(40.f, 120.f);
             s.addChild(b);
         }},
        {"a dimmer over a sprite",
         [](pf::Scene& s) {
             auto sp = quadsSprite(32.f, 24.f);
             sp->setPosition(50.f, 100.f);
             s.addChild(sp);
             s.addChild(pf::LayerColor::create(Color4B(0, 0, 0, 160)));
         }},
        {"scaled, tinted, faded sprites",
         [](pf::Scene& s) {
             for (float scale : {0.5f, 1.25f}) {
                 auto sp = quadsSprite(32.f, 24.f);
                 sp->setScale(scale);
                 sp->setColor(pf::Color3B(255, 180, 120));
                 sp->setOpacity(200);
                 sp->setPosition(50.f, 50.f + scale * 60.f);
                 s.addChild(sp);
             }
         }},
        {"turned sprites",
         [](pf::Scene& s) {
             for (float angle : {30.f, 90.f, 200.f}) {
                 auto sp = quadsSprite(32.f, 24.f);
                 sp->setRotation(angle);
                 sp->setPosition(20.f + angle * 0.3f, 40.f + angle * 0.6f);
                 s.addChild(sp);
             }
         }},
        {"mirrored sprites",
         [](pf::Scene& s) {
             auto x = quadsSprite(32.f, 24.f);
             x->setFlippedX(true);
             x->setPosition(30.f, 60.f);
             s.addChild(x);
             auto y = quadsSprite(32.f, 24.f);
             y->setFlippedY(true);
             y->setPosition(70.f, 140.f);
             s.addChild(y);
         }},
        {"additive sprites over a colour",
         [](pf::Scene& s) {
             s.addChild(pf::LayerColor::create(Color4B(40, 40, 120, 255)));
             // Dots 12 units wide and 5 apart overlap, so the sums pile up and saturate: blue goes
             // from 120 to 200 under one dot and would reach 280 under two, where it stops at 255.
             for (int i = 0; i < 3; ++i) {
                 auto sp = pf::Sprite::create("dot.png");
                 sp->setContentSize(pf::Size(12.f, 12.f));
                 sp->setBlendMode(pf::BlendMode::ADDITIVE);
                 sp->setPosition(40.f + i * 5.f, 100.f);
                 s.addChild(sp);
             }
         }},
        {"a clipped subtree",
         [](pf::Scene& s) {
             auto clip = pf::Node::create();
             clip->setContentSize(pf::Size(30.f, 50.f));
             clip->setPosition(35.f, 75.f);
             clip->setClippingEnabled(true);
             s.addChild(clip);
             // In the clip node's space the layer runs from -50 to 50 both ways, so it covers the
             // 30 x 50 box whole and sticks out around it. Only the box may turn green.
             auto big = pf::LayerColor::create(kGreen, 100.f, 100.f);
             big->setPosition(-50.f, -50.f);
             clip->addChild(big);
             // Lies outside the clip box and is drawn after it, so it vanishes if the clip is not
             // lifted once the subtree ends.
             auto after = pf::LayerColor::create(kBlue, 10.f, 10.f);
             s.addChild(after);
         }},
        {"drawing-node shapes",
         [](pf::Scene& s) {
             auto d = pf::DrawNode::create(2.f);
             d->drawSolidCircle(pf::Vec2(30.f, 150.f), 20.f, 32, pf::Color4F(1.f, 0.5f, 0.f, 1.f));
             d->drawSegment(pf::Vec2(10.f, 20.f), pf::Vec2(90.f, 80.f), 3.f,
                            pf::Color4F(0.f, 1.f, 1.f, 0.7f));
             d->drawRect(pf::Vec2(55.f, 120.f), pf::Vec2(90.f, 180.f), pf::Color4F(1.f, 1.f, 1.f, 1.f));
             s.addChild(d);
         }},
        {"outlined text",
         [](pf::Scene& s) {
             auto label = pf::Label::create("Level 12", "", 18.f);
             label->enableOutline(Color4B(120, 40, 0, 255), 2.f);
             label->setTextColor(Color4B(255, 230, 90, 255));
             label->setPosition(50.f, 100.f);
             s.addChild(label);
         }},
        {"additive particles",
         [](pf::Scene& s) {
             pf::ParticleConfig c;
             c.texture = "dot.png";
             c.maxParticles = 40;
             c.life = 2.f;
             c.speed = 30.f;
             c.angleVar = 180.f;
             c.startSize = 12.f;
             c.blend = pf::BlendMode::ADDITIVE;
             auto ps = pf::ParticleSystem::createWithConfig(c, "");
             // An ASSERT in a lambda leaves only the lambda; the case would go on with an empty
             // scene, already marked as failed.
             ASSERT_NE(ps, nullptr);
             ps->setRandomSeed(3);
             ps->setPosition(50.f, 100.f);
             s.addChild(ps);
             // The particles are moved on here, before either renderer draws, so both see the same
             // ones. 40 steps make two thirds of a second, well within their life of two seconds.
             for (int i = 0; i < 40; ++i) director().mainLoop(1.f / 60.f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene_->removeAllChildren();
        c.build(*scene_);
        const pf::PixelImage soft = frame();
        const pf::PixelImage gl = glFrame();
        const test::PictureDiff d = test::ComparePictures(soft, gl);
        // Stops the whole test, since counts of stray pixels mean nothing between pictures of
        // different sizes.
        ASSERT_TRUE(d.sameSize);
        // With this variable set, the pictures are written before the checks below, so failing
        // cases leave theirs too. The number in the name is the case's place in the table, which
        // works because c is a reference into the vector.
        if (const char* keep = std::getenv("BF_SCREENS_DIR")) {
            const std::string base = std::string(keep) + "/gles-case-" + std::to_string(&c - cases.data());
            test::WritePicture(soft, base + "-software.png");
            test::WritePicture(gl, base + "-gl.png");
            test::WriteDiffPicture(soft, gl, base + "-diff.png");
        }
        // Edges may fall a pixel apart (nearest against linear sampling, rasterizers
        // that round edges their own way): thin lines of strays, never an area.
        EXPECT_EQ(d.thickStrays, 0) << d.describe();
        // Thin strays pass the check above however many there are, so their share of the picture
        // is bounded as well.
        EXPECT_LE(d.strayShare(), 0.01) << d.describe();
    }
}

TEST_F(GlesRendererTest, TheFrameLandsInTheCurrentFramebufferAndReadsBackTheSame) {
    auto layer = pf::LayerColor::create(kRed, 50.f, 200.f);  // the left half
    scene_->addChild(layer);
    const pf::PixelImage onSurface = glFrame(kBlue);
    EXPECT_EQ(onSurface.at(10, 200), kRed);
    EXPECT_EQ(onSurface.at(190, 200), kBlue);
    EXPECT_EQ(onSurface.at(10, 0), kRed) << "row 0 is the top";
    const pf::PixelImage readBack = gl_->readPixels();
    ASSERT_EQ(readBack.width, kFrameW);
    ASSERT_EQ(readBack.height, kFrameH);
    // Byte for byte: readPixels() has to give the same row order and channel order as the
    // pbuffer's own reading.
    EXPECT_EQ(readBack.rgba, onSurface.rgba);
    EXPECT_TRUE(gl_->saveScreenshot((dir_ / "gl.png").string()));
}

TEST_F(GlesRendererTest, EveryFrameIsDrawnForAHostThatSwapsEachOne) {
    scene_->addChild(pf::LayerColor::create(kRed, 50.f, 200.f));
    EXPECT_TRUE(gl_->renderFrame(director(), kBlue));
    EXPECT_TRUE(gl_->renderFrame(director(), kBlue)) << "the phone's surface holds nothing after a swap";
}

// Sets the host's state to unusual values, reads it through a table of probes, draws, and reads it
// again. The sprite and the clipped layer call for textures, blending and clipping, so the
// renderer has state of its own to set and put back.
TEST_F(GlesRendererTest, TheHostsGlStateComesBackAsItWas) {
    writeSolidPng("a.png", 4, 4, kGreen);
    auto sp = pf::Sprite::create("a.png");
    sp->setPosition(50.f, 100.f);
    scene_->addChild(sp);
    auto clip = pf::Node::create();
    clip->setContentSize(pf::Size(20.f, 20.f));
    clip->setClippingEnabled(true);
    clip->addChild(pf::LayerColor::create(kRed, 40.f, 40.f));
    scene_->addChild(clip);

    // A host with a program, buffers, a texture on unit 1, attributes and every switch of its own.
    GLuint hostTexture = 0, hostBuffers[2] = {0, 0};
    glGenTextures(1, &hostTexture);
    glGenBuffers(2, hostBuffers);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, hostTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, hostTexture);
    // Unit 1 is left active, so a renderer that takes unit 0 for granted would bind its texture in
    // the wrong place or hand back the wrong unit.
    glActiveTexture(GL_TEXTURE1);
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at that moment, so this
    // bind has to come first.
    glBindBuffer(GL_ARRAY_BUFFER, hostBuffers[0]);
    glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
    // The last argument is a byte offset into that buffer, not an address. Being 4 and not the
    // default 0, it shows whether the pointer itself is put back.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 12, reinterpret_cast<const void*>(4));
    glEnableVertexAttribArray(1);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, hostBuffers[1]);
    // Apart from blending, which is off by default, the values below differ from GL's defaults, so
    // resetting to defaults instead of restoring would show.
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    glScissor(3, 4, 5, 6);
    glViewport(7, 8, 9, 10);
    glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_DST_COLOR, GL_SRC_ALPHA);
    glBlendEquationSeparate(GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    glClearColor(0.25f, 0.5f, 0.75f, 1.f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 2);

    struct Probe {
        const char* name;
        std::function<std::vector<GLint>()> read;
    };
    // n has to match the number of values GL writes for what, 4 for the viewport, or the query
    // would run past the vector.
    auto ints = [](GLenum what, int n) {
        return [what, n]() {
            std::vector<GLint> v(static_cast<size_t>(n));
            glGetIntegerv(what, v.data());
            return v;
        };
    };
    // Reads the settings of one vertex attribute, with its pointer as the last element. The cast
    // to GLint drops the upper half of a 64-bit pointer, which loses nothing for a small offset
    // such as 4.
    auto attribute = [](GLuint index) {
        return [index]() {
            std::vector<GLint> v;
            for (GLenum p :
                 {GL_VERTEX_ATTRIB_ARRAY_ENABLED, GL_VERTEX_ATTRIB_ARRAY_SIZE, GL_VERTEX_ATTRIB_ARRAY_TYPE,
                  GL_VERTEX_ATTRIB_ARRAY_STRIDE, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING}) {
                GLint x = 0;
                glGetVertexAttribiv(index, p, &x);
                v.push_back(x);
            }
            void* pointer = nullptr;
            glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
            v.push_back(static_cast<GLint>(reinterpret_cast<uintptr_t>(pointer)));
            return v;
        };
    };
    auto enabled = [](GLenum cap) { return [cap]() { return std::vector<GLint>{glIsEnabled(cap)}; }; };
    // GL answers the texture query for the active unit only, so the probe switches units and then
    // switches back. Without that, reading the state would change it, and later probes and the
    // frame would start from another unit.
    auto unitBinding = [](GLenum unit) {
        return [unit]() {
            GLint active = 0, bound = 0;
            glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
            glActiveTexture(unit);
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            glActiveTexture(static_cast<GLenum>(active));
            return std::vector<GLint>{bound};
        };
    };
    const std::vector<Probe> probes = {
        {"program", ints(GL_CURRENT_PROGRAM, 1)},
        {"active texture unit", ints(GL_ACTIVE_TEXTURE, 1)},
        {"texture of unit 0", unitBinding(GL_TEXTURE0)},
        {"texture of unit 1", unitBinding(GL_TEXTURE1)},
        {"array buffer", ints(GL_ARRAY_BUFFER_BINDING, 1)},
        {"element buffer", ints(GL_ELEMENT_ARRAY_BUFFER_BINDING, 1)},
        {"framebuffer", ints(GL_FRAMEBUFFER_BINDING, 1)},
        {"viewport", ints(GL_VIEWPORT, 4)},
        {"scissor box", ints(GL_SCISSOR_BOX, 4)},
        {"blend", enabled(GL_BLEND)},
        {"cull face", enabled(GL_CULL_FACE)},
        {"depth test", enabled(GL_DEPTH_TEST)},
        {"scissor test", enabled(GL_SCISSOR_TEST)},
        {"stencil test", enabled(GL_STENCIL_TEST)},
        {"dither", enabled(GL_DITHER)},
        {"blend functions",
         [] {
             std::vector<GLint> v(4);
             glGetIntegerv(GL_BLEND_SRC_RGB, &v[0]);
             glGetIntegerv(GL_BLEND_DST_RGB, &v[1]);
             glGetIntegerv(GL_BLEND_SRC_ALPHA, &v[2]);
             glGetIntegerv(GL_BLEND_DST_ALPHA, &v[3]);
             return v;
         }},
        {"blend equations",
         [] {
             std::vector<GLint> v(2);
             glGetIntegerv(GL_BLEND_EQUATION_RGB, &v[0]);
             glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &v[1]);
             return v;
         }},
        {"colour mask",
         [] {
             GLboolean m[4];
             glGetBooleanv(GL_COLOR_WRITEMASK, m);
             return std::vector<GLint>{m[0], m[1], m[2], m[3]};
         }},
        {"clear colour",
         [] {
             // The colour is scaled to whole numbers because the probes compare integers: 0.25,
             // 0.5, 0.75 and 1 become 250, 500, 750 and 1000.
             GLfloat c[4];
             glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
             return std::vector<GLint>{static_cast<GLint>(c[0] * 1000), static_cast<GLint>(c[1] * 1000),
                                       static_cast<GLint>(c[2] * 1000), static_cast<GLint>(c[3] * 1000)};
         }},
        {"unpack alignment", ints(GL_UNPACK_ALIGNMENT, 1)},
        {"pack alignment", ints(GL_PACK_ALIGNMENT, 1)},
        {"attribute 0", attribute(0)},
        {"attribute 1", attribute(1)},
        {"attribute 2", attribute(2)},
    };
    std::vector<std::vector<GLint>> before;
    // before[i] belongs to probes[i]; the comparison after the frames relies on that order.
    for (const Probe& p : probes) before.push_back(p.read());

    EXPECT_TRUE(gl_->renderFrame(director(), kBlue));
    EXPECT_EQ(gl_->getLastGlErrors(), 0);
    (void)gl_->readPixels();  // the read-back framebuffer comes and goes too
    // A texture uploaded while the frame is gathered, outside the drawing itself.
    writeSolidPng("late.png", 4, 4, kRed);
    auto late = pf::Sprite::create("late.png");
    scene_->addChild(late);
    EXPECT_TRUE(gl_->renderFrame(director(), kBlue));

    for (size_t i = 0; i < probes.size(); ++i) EXPECT_EQ(probes[i].read(), before[i]) << probes[i].name;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Comes last, since deleting a bound buffer or texture resets its binding to 0 and would upset
    // the probes.
    glDeleteBuffers(2, hostBuffers);
    glDeleteTextures(1, &hostTexture);
}

// Sprites that share a texture have to be gathered into one batch even when each has its own angle
// and its own part of the sheet.
TEST_F(GlesRendererTest, ASpriteSheetIsOneTextureUploadedOnceAndOneDrawCall) {
    writePng("sheet.png", 64, 64, [](int x, int y) { return Color4B(x * 4, y * 4, 128, 255); });
    pf::TexturePtr sheet = pf::TextureCache::getInstance().addImage("sheet.png");
    ASSERT_NE(sheet, nullptr);
    for (int i = 0; i < 40; ++i) {
        // Walks the sheet's 4 x 4 cells of 16 pixels and starts over after 16 sprites: i = 39
        // takes column 3 and row 9 % 4 = 1, the cell at (48, 16).
        auto s = pf::Sprite::createWithSpriteFrame(
            pf::SpriteFrame::create(sheet, pf::Rect((i % 4) * 16.f, (i / 4 % 4) * 16.f, 16.f, 16.f)));
        s->setPosition(6.f + (i % 8) * 12.f, 10.f + (i / 8) * 30.f);
        s->setRotation(i * 9.f);
        scene_->addChild(s);
    }
    glFrame();
    EXPECT_EQ(gl_->getLastDrawCalls(), 1);
    EXPECT_EQ(gl_->getLastTextureBinds(), 1);
    // upload() gives the GL name of the texture's copy for this renderer; the same value after
    // another frame means no second copy was made.
    const uintptr_t copy = sheet->upload(*gl_);
    ASSERT_NE(copy, 0u);
    glFrame();
    EXPECT_EQ(sheet->upload(*gl_), copy) << "uploaded once, kept";
    EXPECT_TRUE(glIsTexture(static_cast<GLuint>(copy)));

    // A solid layer between two runs of the sheet: another texture, two binds more.
    scene_->addChild(pf::LayerColor::create(Color4B(0, 0, 0, 100)));
    // Painting order forbids joining this sprite with the first forty, because the layer lies
    // between them. That makes three batches: sheet, layer, sheet.
    auto last =
        pf::Sprite::createWithSpriteFrame(pf::SpriteFrame::create(sheet, pf::Rect(0.f, 0.f, 16.f, 16.f)));
    scene_->addChild(last);
    glFrame();
    EXPECT_EQ(gl_->getLastDrawCalls(), 3);
    EXPECT_EQ(gl_->getLastTextureBinds(), 3);
}

TEST_F(GlesRendererTest, AMeshOfMoreThan65536VerticesIsDrawnWhole) {
    // 17,000 cells of four vertices, red, green and blue thirds of the frame from the
    // bottom: 16-bit indices would wrap round and draw the later cells' vertices
    // with the first ones' indices.
    constexpr int kColumns = 170, kRows = 100;
    // 170 * 100 cells of four give 68,000 vertices, 2,464 more than 16 bits can number. Wrapping
    // would set in at cell 16,384, which is row 96, column 64.
    auto d = pf::DrawNode::create();
    const float w = 100.f / kColumns, h = 200.f / kRows;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            // Integer division splits the rows into 0 to 33, 34 to 66 and 67 to 99. At 2 units a
            // row the colours change at y = 68 and y = 134, well away from the points checked
            // below.
            const int third = row * 3 / kRows;
            const pf::Color4F c(third == 0 ? 1.f : 0.f, third == 1 ? 1.f : 0.f, third == 2 ? 1.f : 0.f, 1.f);
            d->drawSolidRect(pf::Vec2(col * w, row * h), pf::Vec2((col + 1) * w, (row + 1) * h), c);
        }
    scene_->addChild(d);
    const pf::PixelImage gl = glFrame();
    // Makes sure the mesh did cross the limit; with fewer vertices the colours below would prove
    // nothing about it.
    EXPECT_GT(gl_->getLastVertexCount(), 65536);
    EXPECT_EQ(at(gl, 50.f, 20.f), kRed);
    EXPECT_EQ(at(gl, 50.f, 100.f), kGreen);
    EXPECT_EQ(at(gl, 50.f, 180.f), kBlue);
    const test::PictureDiff diff = test::ComparePictures(frame(), gl);
    EXPECT_EQ(diff.thickStrays, 0) << diff.describe();
}

// Every owner has to let go before the texture dies: the scene, the sprite, tex and the cache. Its
// GL name is kept as a plain number, which holds nothing alive.
TEST_F(GlesRendererTest, ATextureThatDiesIsFreedAtTheNextFrame) {
    writeSolidPng("gone.png", 4, 4, kRed);
    pf::TexturePtr tex = pf::TextureCache::getInstance().addImage("gone.png");
    auto sprite = pf::Sprite::create("gone.png");
    scene_->addChild(sprite);
    glFrame();
    const GLuint name = static_cast<GLuint>(tex->upload(*gl_));
    // Without this the final check could pass for a name that never was a texture.
    ASSERT_TRUE(glIsTexture(name));
    sprite->removeFromParent();
    sprite.reset();
    tex.reset();
    pf::TextureCache::getInstance().removeAllTextures();
    glFrame();  // drops the last frame's hold on it and frees it
    glFrame();
    EXPECT_FALSE(glIsTexture(name));
}

// A frame laid out wide and then drawn into a tall output (a resized window)
// shows the whole visible area centred, with black bars above and below.
TEST_F(GlesRendererTest, AResizedFrameIsDrawnInItsViewWithBars) {
    // The layout is made for a frame half as high, then the output grows to full height. The view
    // sits in the middle, from a quarter to three quarters of the height.
    director().setFrameSize(pf::Size(kFrameW, kFrameH / 2.f));
    director().resizeFrame(pf::Size(kFrameW, kFrameH));
    ASSERT_GT(director().getViewRect().origin.y, 0.f);
    scene_->addChild(pf::LayerColor::create(kGreen));
    // Cleared to red while the bars must be black, so bars that merely showed the clear colour
    // would fail.
    const pf::PixelImage img = glFrame(kRed);
    EXPECT_EQ(img.at(kFrameW / 2, 20), kBlack) << "the bar above";
    EXPECT_EQ(img.at(kFrameW / 2, kFrameH - 20), kBlack) << "the bar below";
    EXPECT_EQ(img.at(kFrameW / 2, kFrameH / 2), kGreen);
    EXPECT_EQ(img.at(2, kFrameH / 4 + 2), kGreen);
}

TEST_F(GlesRendererTest, ALostContextIsLeftAloneAndANewOneDrawsEverythingAgain) {
    writeSolidPng("a.png", 4, 4, kGreen);
    auto sprite = pf::Sprite::create("a.png");
    sprite->setContentSize(pf::Size(40.f, 40.f));
    sprite->setPosition(50.f, 100.f);
    scene_->addChild(sprite);
    glFrame();
    // The phone's surface goes (the app left the screen); the textures went with the context.
    egl_->destroy();
    // Has to come between the loss and the reset: it tells the renderer that its context is gone
    // before the renderer is destroyed.
    gl_->contextLost();
    gl_.reset();
    egl_ = std::make_unique<test::EglSurface>(kFrameW, kFrameH);
    ASSERT_TRUE(egl_->ok()) << egl_->error();
    // The sprite and its texture outlive the old renderer, so the new one has to upload the image
    // again and not reuse the old name.
    gl_ = makeGl(kFrameW, kFrameH);
    ASSERT_NE(gl_, nullptr);
    EXPECT_EQ(at(glFrame(), 50.f, 100.f), kGreen);
}

TEST_F(GlesRendererTest, NoCurrentContextGivesNoRenderer) {
    egl_->release();
    EXPECT_EQ(makeGl(kFrameW, kFrameH), nullptr);
    EXPECT_EQ(pf::Renderer::createForCurrentGl(pf::GlTarget{}), nullptr) << "no size to draw at";
    // TearDown destroys gl_, which needs its context current again.
    egl_->makeCurrent();
}

}  // namespace
}  // namespace bftest
