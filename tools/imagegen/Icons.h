#pragma once
// The glyph-free icons of the UI kit, as shapes: one name, one silhouette.
#include <string>
#include <vector>

#include "tools/imagegen/Shape.h"

namespace imagegen {

/// Every icon name iconShape knows, in the order the kit lists them.
const std::vector<std::string>& iconNames();
/// The silhouette of the named icon filling about 80 % of an s × s box centred on c.
Shape iconShape(const std::string& name, V2 c, float s);

}  // namespace imagegen
