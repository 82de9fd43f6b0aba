#pragma once
// A scene of our own that shows every widget and effect of the platform layer.
#include <memory>

#include "platform/core/Director.h"

std::shared_ptr<pf::Scene> CreateGalleryScene();
