// The preview draws each brick where the game puts it, row 0 at the bottom, in its play colour.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelcheck/LevelPreview.h"

namespace {

using levelcheck::Rgb;

// Draws level reports to PNG files with writePreview, loads them back and compares single pixels
// with expected colours. Picture owns the decoded image and reads its pixels, and cellCentre works
// out separately where a cell of a 5 x 5 grid must appear. Check loaded() before the size or a
// pixel is asked for, since those use the surface without a null check.
class Picture {
public:
    explicit Picture(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded) {
            // One fixed 32-bit format lets at() read a pixel as a uint32_t whatever format the PNG
            // decodes to.
            s_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    // SDL_FreeSurface ignores null, so a picture that failed to load needs no special case.
    ~Picture() { SDL_FreeSurface(s_); }
    bool loaded() const { return s_ != nullptr; }
    int width() const { return s_->w; }
    int height() const { return s_->h; }
    Rgb at(int x, int y) const {
        // pitch is the row length in bytes and may include padding, so it is divided by 4 to step
        // in pixels.
        const uint32_t p = static_cast<const uint32_t*>(s_->pixels)[y * (s_->pitch / 4) + x];
        Rgb c;
        SDL_GetRGB(p, s_->format, &c.r, &c.g, &c.b);
        return c;
    }

private:
    SDL_Surface* s_ = nullptr;
};

// Centre of a cell of a 5 x 5 grid in picture pixels, from the game's layout rule.
void cellCentre(int col, int row, int& px, int& py) {
    // Five bricks and six gaps of 0.2 brick fill the width: 720 / 6.2 gives a side of about 116.1
    // and a gap of about 23.2, which leaves x0 at about 0. Cell (0, 0) then has its centre at (81,
    // 639), as y is flipped.
    const double side = 720 / (5 + (0.2 * 5 + 0.2)), gap = 0.2 * side;
    const double x0 = (720 - (gap + (gap + side) * 5)) * 0.5;
    px = static_cast<int>(std::lround(x0 + (col + 1) * (side + gap) - 0.5 * side));
    py = static_cast<int>(std::lround(720 - (x0 + (row + 1) * (side + gap) - 0.5 * side)));
}

TEST(LevelPreview, DrawsBricksInTheirCellsAndColours) {
    // A palette brick bottom left, a brick tinted by field 5, grey bricks walling in a brick top right.
    const std::string text =
        R"({"nWidth": 5, "nHeight": 5, "nBallCt": 1, "vPropTime": ["0,3,7"], "vBrick": [
            "0,0,0,0,1", "2,2,0,0,1,16711680", "4,4,0,0,3", "3,4,1,0,1", "4,3,1,0,1", "9,9,0,0,1"]})";
    const levelcheck::LevelReport report = levelcheck::checkLevelText(text);
    const std::string path = ::testing::TempDir() + "bf_preview_test.png";
    std::string error;
    ASSERT_TRUE(levelcheck::writePreview(report, path, error)) << error;
    Picture pic(path);
    ASSERT_TRUE(pic.loaded()) << IMG_GetError();
    EXPECT_EQ(pic.width(), levelcheck::kPreviewSide);
    EXPECT_EQ(pic.height(), levelcheck::kPreviewSide);

    int x, y;
    cellCentre(0, 0, x, y);
    // Four pixels below the centre is still well inside a brick whose half side is about 58.
    EXPECT_EQ(pic.at(x, y + 4), (Rgb{252, 178, 0})) << "palette index 1, bottom-left cell";
    cellCentre(2, 2, x, y);
    EXPECT_EQ(pic.at(x, y + 4), (Rgb{0, 255, 0})) << "field 5 colour wins over the palette";
    cellCentre(3, 4, x, y);
    EXPECT_EQ(pic.at(x, y + 4), levelcheck::kGrey) << "grey brick, top row";
    cellCentre(4, 4, x, y);
    // Grey bricks to the left and below, with the field's corner on the other sides, shut this
    // brick in. The sample is the centre itself, where the cross lies.
    EXPECT_EQ(pic.at(x, y), (Rgb{20, 20, 20})) << "the walled-in brick is crossed out";
    cellCentre(1, 3, x, y);
    EXPECT_EQ(pic.at(x, y), levelcheck::kBackground) << "an empty cell";
    EXPECT_EQ(pic.at(2, 2), levelcheck::kBackground);
    std::filesystem::remove(path);
}

TEST(LevelPreview, AFileThatIsNoLevelStillGivesABackground) {
    const std::string path = ::testing::TempDir() + "bf_preview_empty.png";
    std::string error;
    ASSERT_TRUE(levelcheck::writePreview(levelcheck::checkLevelText("not json"), path, error)) << error;
    Picture pic(path);
    ASSERT_TRUE(pic.loaded());
    EXPECT_EQ(pic.at(360, 360), levelcheck::kBackground);
    std::filesystem::remove(path);
}

TEST(LevelPreview, AnUnwritablePathIsAnError) {
    std::string error;
    // The test above shows that a report with problems can still be drawn, so the failure here
    // comes from the path.
    EXPECT_FALSE(levelcheck::writePreview(levelcheck::checkLevelText("{}"), "/nonexistent/dir/x.png", error));
    EXPECT_NE(error.find("/nonexistent/dir/x.png"), std::string::npos) << error;
}

}  // namespace
