#pragma once
// Writes a surface as a PNG file, failing when any byte does not reach the
// file. SDL_image writes through buffered calls whose errors it drops, so a
// full disk or /dev/full would look like success.
#include <string>

struct SDL_Surface;

namespace pf::detail {

/// False with a reason ("No space left on device") when the file is not whole.
bool WritePng(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace pf::detail
