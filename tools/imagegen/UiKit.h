#pragma once
// The generic kit the screens' layouts are built from, under "res/res/UI/".
#include "tools/imagegen/Picture.h"

namespace imagegen {

void addUiKit(Pictures& out);

}  // namespace imagegen
