#pragma once
// The language flags "Language/Z_*.png": rounded, with the kit's gloss and outline.
#include "tools/imagegen/Picture.h"

namespace imagegen {

/// Appends the nine flag files (Chinese in both scripts shares "Z_China.png").
void addFlags(Pictures& out);

}  // namespace imagegen
