#pragma once
// Hand-drawn pixel art for the level generator: figures, a 5 x 7 font and a 3 x 5 one.
#include <string>
#include <vector>

namespace levelgen {

/// Pixel art, top row first. '.' is empty, '#' a grey brick, 'a' to 'h' colour roles.
using Art = std::vector<std::string>;

/// A named figure with the palette index (1 to 17) of each colour role.
struct Figure {
    std::string name;
    Art art;
    std::vector<int> colors;  ///< palette index of role 'a', 'b', ...
    int greyAsColor = 0;      ///< palette index for '#' where grey is not allowed yet; 0 leaves a hole
};

/// Every hand-drawn figure; the art is checked to be rectangular on first use.
const std::vector<Figure>& figures();

/// The figure of that name; aborts on an unknown name.
const Figure& figure(const std::string& name);

/// Art of a text in the 5 x 7 font ('A'-'Z', '0'-'9', ' ', '!'), `gap` empty columns between glyphs.
/// Bold glyphs are a column wider, each stroke doubled; glyph k uses colour role 'a' + k when `roleEach`.
Art textArt(const std::string& text, int gap = 1, bool bold = false, bool roleEach = false);

/// Art of a text in the 3 x 5 font of the small grids ('A'-'Z', '0'-'9'), like textArt.
Art smallTextArt(const std::string& text, int gap = 1, bool roleEach = false);

int artWidth(const Art& a);
int artHeight(const Art& a);

/// Mirror image, left to right.
Art mirrored(const Art& a);

/// Turned a quarter clockwise.
Art rotated(const Art& a);

/// Every pixel doubled in both directions.
Art doubled(const Art& a);

}  // namespace levelgen
