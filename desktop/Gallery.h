#pragma once
// The widget gallery (brickfield --gallery): a screen that shows one of every
// widget and effect of the platform layer, to look at how they draw.
#include <memory>

#include "platform/core/Director.h"

/// The gallery scene, built from "res/csb/gallery.csb" and sized to the visible screen.
std::shared_ptr<pf::Scene> CreateGalleryScene();
