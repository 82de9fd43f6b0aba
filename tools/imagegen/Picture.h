#pragma once
// One generated picture and where it goes.
#include <functional>
#include <string>
#include <vector>

#include "tools/imagegen/Canvas.h"

namespace imagegen {

struct Picture {
    std::string name;   // sheet frame name ("SQUARE.png") or path under the asset root
    std::string group;  // section of the contact sheet and the docs
    Image image;
    float pxPerUnit = 1.f;  // pixels per design unit
};

using Pictures = std::vector<Picture>;

/// Draws a w × h (design units) picture at pxPerUnit.
inline Picture draw(const std::string& name, const std::string& group, float w, float h, float pxPerUnit,
                    const std::function<void(Canvas&)>& paint) {
    Canvas cv(w, h, pxPerUnit);
    paint(cv);
    return {name, group, cv.image(), pxPerUnit};
}

}  // namespace imagegen
