// The phone's frame contract with OpenGL ES, through the real phone library in
// a Java VM: the host's render thread has an EGL context current (Mesa's
// surfaceless EGL here), starts the game on it and calls GameLib.nativeDraw(),
// which fills the host's surface with the frame the fallback would copy out;
// a new surface (onSurfaceCreated) is drawn again in full; without a context
// the draw is refused.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/app/Application.h"
#include "platform/jni/HostedApp.h"
#include "platform/render/Renderer.h"
#include "tests/jni/HostedFixture.h"
#include "tests/jni/Jvm.h"
#include "tests/support/EglSurface.h"
#include "tests/support/PictureDiff.h"

namespace {

using jvmtest::kGameLib;
using jvmtest::kHeight;
using jvmtest::kWidth;

class GlesDrawTest : public jvmtest::HostedFixture {
protected:
    void SetUp() override {
        HostedFixture::SetUp();
        surface = std::make_unique<test::EglSurface>(kWidth, kHeight);
        if (!surface->ok()) GTEST_SKIP() << "no OpenGL ES context: " << surface->error();
    }
    void TearDown() override {
        HostedFixture::TearDown();  // the game stops while the context is still current
        surface.reset();
    }
    static bool DrawGl() { return jvmtest::CallBool(kGameLib, "nativeDraw", "()Z"); }
    /// The same frame through the fallback: the software renderer's pixels.
    static pf::PixelImage DrawPixels() {
        JNIEnv* env = jvmtest::Env();
        pf::PixelImage img;
        img.width = kWidth;
        img.height = kHeight;
        img.rgba.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
        jobject buffer = env->NewDirectByteBuffer(img.rgba.data(), static_cast<jlong>(img.rgba.size()));
        EXPECT_TRUE(
            jvmtest::CallBool(kGameLib, "nativeDrawPixels", "(Ljava/nio/ByteBuffer;I)Z", buffer, kWidth * 4));
        env->DeleteLocalRef(buffer);
        return img;
    }
    /// The host's surface matches the software picture of the same frame (the
    /// tolerance of the screens' comparison, tests/tools/screencheck).
    void ExpectSurfaceShowsTheFrame(const char* what) {
        const pf::PixelImage shown = surface->read();
        const test::PictureDiff d = test::ComparePictures(DrawPixels(), shown);
        ASSERT_TRUE(d.sameSize) << what;
        EXPECT_LE(d.thickStrays, d.pixels / 1000) << what << ": " << d.describe();
        EXPECT_LE(d.strayShare(), 0.025) << what << ": " << d.describe();
        EXPECT_NE(shown.at(10, 10), shown.at(kWidth / 2, kHeight / 2)) << what << ": not a blank frame";
    }

    std::unique_ptr<test::EglSurface> surface;
};

TEST_F(GlesDrawTest, NativeDrawFillsTheHostsCurrentSurface) {
    glClearColor(1.f, 0.f, 1.f, 1.f);  // the host's own colour, which the frame must cover
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(Start());
    Frames(30);
    EXPECT_TRUE(DrawGl());
    pf::Renderer* renderer = pf::jni::getHostedApp()->getBackend()->renderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->isGl());
    EXPECT_EQ(renderer->getLastGlErrors(), 0);
    const pf::PixelImage shown = surface->read();
    EXPECT_NE(shown.at(0, 0), pf::Color4B(255, 0, 255, 255)) << "the corner is the frame's";
    EXPECT_NE(shown.at(kWidth - 1, kHeight - 1), pf::Color4B(255, 0, 255, 255));
    ExpectSurfaceShowsTheFrame("the home screen");
    EXPECT_TRUE(DrawGl()) << "every frame is drawn: the host swaps after each";
}

TEST_F(GlesDrawTest, ANewSurfaceIsDrawnAgainInFull) {
    ASSERT_TRUE(Start());
    Frames(30);
    ASSERT_TRUE(DrawGl());
    // The activity was paused and came back: GLSurfaceView made a new context.
    surface = std::make_unique<test::EglSurface>(kWidth, kHeight);
    ASSERT_TRUE(surface->ok()) << surface->error();
    jvmtest::CallVoid(kGameLib, "nativeSurfaceCreated", "()V");
    Frames(1);
    ASSERT_TRUE(DrawGl());
    ExpectSurfaceShowsTheFrame("after a new surface");
}

TEST_F(GlesDrawTest, WithoutACurrentContextNothingIsDrawn) {
    jvmtest::CallVoid(kGameLib, "nativeSurfaceCreated", "()V");  // before the start: nothing to forget
    surface->release();
    ASSERT_TRUE(Start());
    Frames(2);
    EXPECT_FALSE(DrawGl());
    EXPECT_TRUE(surface->makeCurrent());
    EXPECT_TRUE(DrawGl()) << "the context is there now";
}

}  // namespace
