#pragma once
// The design area every layout is authored for, fitted to the device frame.
#include <memory>

#include "platform/core/Director.h"
#include "platform/core/Geometry.h"

/// 720 × 1280, fixed before the launch handler runs.
extern pf::Size g_szDesign;
/// Window size in pixels, as the platform reports it.
extern pf::Size g_szFrame;
/// Visible size in design units after the resolution policy.
extern pf::Size g_szScreen;
/// Offset of the centred design area inside the visible area; never negative.
extern pf::Vec2 g_v2Origin;

/// Picks fixed width for frames narrower than 9:16, fixed height otherwise,
/// and fills g_szFrame, g_szScreen and g_v2Origin.
void InitView();
/// Replaces the running scene (at the start of the next frame; scenes are never stacked).
void SwitchScene(const std::shared_ptr<pf::Scene>& scene);
