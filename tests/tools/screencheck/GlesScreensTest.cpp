// Every screen screencheck visits, in every language and shape, drawn by the
// OpenGL ES renderer into Mesa's surfaceless EGL (llvmpipe, no display) and
// compared with the software renderer's picture of the same frame.
//
// Tolerance: the GL renderer filters textures linearly and rasterizes edges
// its own way, where SDL's software renderer takes the nearest texel and
// copies rectangles on whole pixels; so text strokes and the edges of scaled or
// turned sprites may differ by a pixel (strays: no like pixel within one pixel).
// Those come as lines one or two pixels wide. An area of strays (a stray with
// eight stray neighbours) means a widget moved, went missing or changed
// colour: the layout may not differ, so there may be almost none of those.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

#include "platform/core/Director.h"
#include "platform/core/Node.h"
#include "platform/render/Renderer.h"
#include "tests/support/EglSurface.h"
#include "tests/support/PictureDiff.h"
#include "tools/screencheck/ScreenCheck.h"
#include "tools/screencheck/Screens.h"

namespace {

// Strays in areas, of the pixels of a frame: a few where the strokes of a text
// drawn a little larger than its image (a button's wobble, a text fitted to its
// box) blur under linear sampling; at 450 x 800 that is at most 360 pixels,
// less than one 20 x 20 icon. The most seen: 177 (Korean settings).
constexpr double kThickShare = 0.001;
// Strays along edges, of the pixels of a frame. The most seen: 1.5% (the ball store).
constexpr double kStrayShare = 0.025;

using Param = std::tuple<screencheck::Shape, eLanguageTypeEx>;

class GlesScreens : public testing::TestWithParam<Param> {};

TEST_P(GlesScreens, LookAsTheSoftwareRendererDrawsThem) {
    const screencheck::Shape shape = std::get<0>(GetParam());
    const eLanguageTypeEx language = std::get<1>(GetParam());
    test::EglSurface egl(shape.width, shape.height);
    if (!egl.ok()) GTEST_SKIP() << "no OpenGL ES context: " << egl.error();
    std::unique_ptr<pf::Renderer> gl = pf::Renderer::createForCurrentGl(
        pf::GlTarget{[shape](int& w, int& h) { w = shape.width, h = shape.height; }});
    ASSERT_NE(gl, nullptr);
    const char* keep = std::getenv("BF_SCREENS_DIR");

    screencheck::CheckOptions options;
    options.shapes = {shape};
    options.languages = {language};
    int compared = 0;
    options.frame = [&](const std::string& screen, eLanguageTypeEx, const screencheck::Shape&,
                        const pf::PixelImage& software) {
        pf::Director& director = pf::Director::getInstance();
        const pf::Scene* scene = director.getRunningScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(gl->renderFrame(director, scene->getBackgroundColor()));
        EXPECT_EQ(gl->getLastGlErrors(), 0) << screen;
        const pf::PixelImage drawn = egl.read();
        const test::PictureDiff d = test::ComparePictures(software, drawn);
        ASSERT_TRUE(d.sameSize) << screen;
        ++compared;
        EXPECT_LE(d.thickStrays, kThickShare * d.pixels) << screen << ": " << d.describe();
        EXPECT_LE(d.strayShare(), kStrayShare) << screen << ": " << d.describe();
        std::printf("%-22s %4d draw calls %4d texture binds  %s\n", screen.c_str(), gl->getLastDrawCalls(),
                    gl->getLastTextureBinds(), d.describe().c_str());
        if (keep) {
            const std::string base = std::string(keep) + "/gles-" + screen + "-" +
                                     screencheck::LanguageTag(language) + "-" + std::to_string(shape.width) +
                                     "x" + std::to_string(shape.height);
            test::WritePicture(software, base + "-software.png");
            test::WritePicture(drawn, base + "-gl.png");
            test::WriteDiffPicture(software, drawn, base + "-diff.png");
        }
    };
    const screencheck::CheckResult result = screencheck::RunScreenCheck(options);
    for (const std::string& u : result.unreachable) ADD_FAILURE() << "unreachable " << u;
    EXPECT_EQ(compared, static_cast<int>(screencheck::AllScreens().size()));
}

std::string Name(const testing::TestParamInfo<Param>& info) {
    std::string tag = screencheck::LanguageTag(std::get<1>(info.param));
    for (char& c : tag)
        if (c == '-') c = '_';
    return std::to_string(std::get<0>(info.param).width) + "x" +
           std::to_string(std::get<0>(info.param).height) + "_" + tag;
}

// One shape and language per test, so they run side by side.
INSTANTIATE_TEST_SUITE_P(Every, GlesScreens,
                         testing::Combine(testing::ValuesIn(screencheck::AllShapes()),
                                          testing::ValuesIn(screencheck::AllLanguages())),
                         Name);

}  // namespace
