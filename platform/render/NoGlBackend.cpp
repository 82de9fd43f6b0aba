// A build without OpenGL ES headers and library: windows and the phone fall
// back to SDL_Renderer and the copied frame.
#include "platform/render/detail/RenderBackend.h"

namespace pf {
namespace detail {

bool hasGlBackend() {
    return false;
}

std::unique_ptr<RenderBackend> createGlBackend(std::function<void(int&, int&)>, bool) {
    return nullptr;
}

}  // namespace detail
}  // namespace pf
