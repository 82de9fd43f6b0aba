/*
 * Fits the design area to the device frame and switches scenes; InitView has to run before code
 * reads the screen size or origin.
 */
#include "app/ScreenFit.h"

pf::Size g_szDesign{720.f, 1280.f};
pf::Size g_szFrame;
pf::Size g_szScreen;
pf::Vec2 g_v2Origin;

void InitView() {
    pf::Director& director = pf::Director::getInstance();
    g_szFrame = director.getFrameSize();
    // An unreported frame size would divide by zero below.
    if (g_szFrame.width <= 0.f || g_szFrame.height <= 0.f) g_szFrame = g_szDesign;
    // A 1080 x 2400 frame gives rw 0.67 and rh 0.53, so the width is fixed: the visible area is
    // 720 x 1600 and the origin (0, 160).
    const float rw = g_szDesign.width / g_szFrame.width;
    const float rh = g_szDesign.height / g_szFrame.height;
    // Taller and narrower than 9:16 shows the whole width; ties keep the height.
    const pf::ResolutionPolicy policy =
        rw > rh ? pf::ResolutionPolicy::FIXED_WIDTH : pf::ResolutionPolicy::FIXED_HEIGHT;
    director.setDesignResolutionSize(g_szDesign.width, g_szDesign.height, policy);
    g_szScreen = director.getVisibleSize();
    g_v2Origin = pf::Vec2(g_szScreen.width * 0.5f - g_szDesign.width * 0.5f,
                          g_szScreen.height * 0.5f - g_szDesign.height * 0.5f);
}

void SwitchScene(const std::shared_ptr<pf::Scene>& scene) {
    // A failed create() leaves the running scene in place.
    if (!scene) return;
    pf::Director& director = pf::Director::getInstance();
    if (director.getRunningScene())
        director.replaceScene(scene);
    else
        director.runWithScene(scene);
}
