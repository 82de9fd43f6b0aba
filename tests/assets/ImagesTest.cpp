// The shipped pictures: every frame the game looks up is in the sprite sheet's
// atlas and inside the sheet, and every image the game loads by path decodes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the art on disk against name and path lists kept here by hand, decoding with SDL_image
// and never starting the game. The AtlasTest fixture parses the atlas JSON afresh for each of its
// tests into frames_ and scale_; those tests then look frames up by name, compare their rectangles
// with the decoded sheet, or divide by the scale to get design units. Load brings each picture to
// one RGBA byte layout, so that Thumb and Distance can compare pixels from different files. The
// other tests need no atlas: they work from the path list, from names found in the docs and from
// the particle file.
const std::string kRoot = BF_ASSET_DIR;

// A file that cannot be opened gives an empty string rather than an error, so the callers must
// notice it: the JSON tests through the parse error that empty text causes, the docs test through
// its minimum count.
std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Decoded and converted to RGBA bytes, or null.
SurfacePtr Load(const std::string& relPath) {
    SDL_Surface* raw = IMG_Load((kRoot + "/" + relPath).c_str());
    if (!raw) return SurfacePtr(nullptr, SDL_FreeSurface);
    // RGBA32 puts the bytes in the order R, G, B, A on any platform, four to a pixel, which Thumb
    // relies on. The conversion makes a new surface, so raw is freed here whether or not it
    // succeeded; a failed conversion ends up as a null pointer like a failed decode.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return SurfacePtr(rgba, SDL_FreeSurface);
}

// Numbers start at 1 and are not zero-padded, so index i holds skin i + 1: with the prefix
// img/Big/Ball/big_ball_, index 0 is big_ball_1.png and index 39 is big_ball_40.png. The skin
// matching test depends on this order.
std::vector<std::string> BallSkins(const std::string& prefix) {
    std::vector<std::string> out;
    for (int n = 1; n <= 40; ++n) out.push_back(prefix + std::to_string(n) + ".png");
    return out;
}

// Nothing derives this list from the game's code, so a newly used frame has to be added here to be
// checked.
std::vector<std::string> FramesTheGameUses() {
    std::vector<std::string> names{
        "SQUARE.png",       "Control.png",        "ControlAdd2.png",   "Box.png",
        "Split.png",        "Ball3.png",          "BProtect.png",      "Life.png",
        "InfiniteLife.png", "ControlAdd.png",     "FireBall.png",      "Gold.png",
        "BtnOk.png",        "BtnNo.png",          "BtnLock.png",       "ShopTabActive.png",
        "ShopTabHide.png",  "ShopBallSelect.png", "ShopBallPrice.png", "ShopBallVideo.png"};
    for (const std::string& s : BallSkins("")) names.push_back(s);
    return names;
}

// Paths are relative to the asset root, as Load expects.
std::vector<std::string> FilesTheGameLoads() {
    std::vector<std::string> paths{"img/img.png",
                                   "img/Gold.png",
                                   "img/Hand.png",
                                   "img/Icon.png",
                                   "img/BtnSoundOn.png",
                                   "img/BtnSoundOff.png",
                                   "img/BtnShakeOn.png",
                                   "img/BtnShakeOff.png",
                                   "img/BtnMusicOn.png",
                                   "img/BtnMusicOff.png",
                                   "img/Big/Ball/big_gem_01.png",
                                   "Language/Z_American.png",
                                   "Language/Z_China.png",
                                   "Language/Z_France.png",
                                   "Language/Z_Germany.png",
                                   "Language/Z_Italy.png",
                                   "Language/Z_Japan.png",
                                   "Language/Z_Russia.png",
                                   "Language/Z_Spain.png",
                                   "Language/Z_korea.png",
                                   "Language/Z_Language.png",
                                   "res/res/Symbol/prop_01_.png",
                                   "res/res/Symbol/prop_03_.png",
                                   "res/res/Dlg/Obtain/obtain01.png",
                                   "res/res/Dlg/Obtain/btn_ad_reward.png",
                                   "res/res/Dlg/7Day/btn_receive.png",
                                   "res/res/Dlg/Store/btn_buy.png",
                                   "res/res/Dlg/Store/btn_select03.png",
                                   "plist/fire_ball.png"};
    for (const std::string& s : BallSkins("img/Big/Ball/big_ball_")) paths.push_back(s);
    for (int n = 1; n <= 8; ++n) paths.push_back("res/res/Symbol/gem_0" + std::to_string(n) + ".png");
    // Padded to two digits: 9 gives prop_09.png and 10 gives prop_10.png. The prop_01_.png and
    // prop_03_.png listed above, with a trailing underscore, are separate files.
    for (int n = 1; n <= 10; ++n)
        paths.push_back("res/res/Symbol/prop_" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".png");
    return paths;
}

// One atlas entry, in sheet pixels, with x and y at its top left corner.
struct Frame {
    std::string name;
    int x, y, w, h;
};

class AtlasTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may take the atlas as
    // parsed and scale_ as positive.
    void SetUp() override {
        const std::string text = ReadText(kRoot + "/img/img.plist");
        doc_.Parse(text.c_str(), text.size());
        ASSERT_FALSE(doc_.HasParseError()) << "img/img.plist is not JSON";
        // The order matters: rapidjson's operator[] requires the member to exist, so HasMember has
        // to be asked first.
        ASSERT_TRUE(doc_.IsObject() && doc_.HasMember("frames") && doc_["frames"].IsObject());
        ASSERT_TRUE(doc_.HasMember("scale") && doc_["scale"].IsNumber() && doc_["scale"].GetDouble() > 0);
        scale_ = doc_["scale"].GetDouble();
        for (auto& m : doc_["frames"].GetObject()) {
            const auto& v = m.value;
            ASSERT_TRUE(v.IsObject() && v.HasMember("x") && v.HasMember("y") && v.HasMember("w") &&
                        v.HasMember("h"))
                << "frame " << m.name.GetString() << " lacks its rectangle";
            frames_.push_back(
                {m.name.GetString(), v["x"].GetInt(), v["y"].GetInt(), v["w"].GetInt(), v["h"].GetInt()});
        }
    }
    // Null when the name is absent. The pointer goes into frames_, which is filled only in SetUp
    // and so does not move during a test.
    const Frame* find(const std::string& name) const {
        for (const Frame& f : frames_)
            if (f.name == name) return &f;
        return nullptr;
    }

    rapidjson::Document doc_;
    // Sheet pixels per design unit.
    double scale_ = 1;
    std::vector<Frame> frames_;
};

TEST_F(AtlasTest, NamesEveryFrameTheGameLooksUpAndItsSheet) {
    ASSERT_TRUE(doc_.HasMember("texture") && doc_["texture"].IsString());
    // Ties the atlas to the same sheet that the other tests open by its fixed path.
    EXPECT_STREQ(doc_["texture"].GetString(), "img.png");
    for (const std::string& name : FramesTheGameUses())
        EXPECT_NE(find(name), nullptr) << name << " is not in the atlas";
}

TEST_F(AtlasTest, FramesLieInsideTheSheetWithoutOverlapping) {
    SurfacePtr sheet = Load("img/img.png");
    ASSERT_TRUE(sheet) << "img/img.png does not decode: " << IMG_GetError();
    for (const Frame& f : frames_) {
        // The right and bottom edges may touch the sheet's border: on a sheet 100 wide, a frame at
        // x 90 with width 10 still fits.
        EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.w > 0 && f.h > 0 && f.x + f.w <= sheet->w &&
                    f.y + f.h <= sheet->h)
            << f.name << " (" << f.x << ", " << f.y << ", " << f.w << " x " << f.h << ") lies outside the "
            << sheet->w << " x " << sheet->h << " sheet";
    }
    for (size_t i = 0; i < frames_.size(); ++i)
        for (size_t j = i + 1; j < frames_.size(); ++j) {
            const Frame& a = frames_[i];
            const Frame& b = frames_[j];
            // One separating side is enough, and shared edges count as apart: a frame at x 0 with
            // width 10 and another at x 10 pass, since 0 + 10 <= 10.
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
}

// Bodies and sprites are sized from these frames; a wrong shape would stretch them.
TEST_F(AtlasTest, FrameSizesFitTheBodiesThatShowThem) {
    struct Want {
        std::string name;
        double w, h;  // design units
    };
    for (const Want& want : {Want{"Control.png", 122, 20}, Want{"ControlAdd2.png", 150, 20}}) {
        const Frame* f = find(want.name);
        ASSERT_NE(f, nullptr) << want.name;
        // Sizes are compared after dividing by the scale, so a sheet redrawn at another scale
        // still passes: at scale 2, Control.png would have to be 244 x 40 pixels.
        EXPECT_DOUBLE_EQ(f->w / scale_, want.w) << want.name;
        EXPECT_DOUBLE_EQ(f->h / scale_, want.h) << want.name;
    }
    std::vector<std::string> square{"SQUARE.png",     "Split.png",    "Ball3.png",
                                    "BProtect.png",   "Life.png",     "InfiniteLife.png",
                                    "ControlAdd.png", "FireBall.png", "Gold.png"};
    for (const std::string& s : BallSkins("")) square.push_back(s);
    for (const std::string& name : square) {
        const Frame* f = find(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->w, f->h) << name << " is drawn on a square body but is not square";
    }
}

TEST(ImageFilesTest, EveryFileTheGameLoadsDecodes) {
    for (const std::string& path : FilesTheGameLoads()) {
        SurfacePtr s = Load(path);
        EXPECT_TRUE(s && s->w > 0 && s->h > 0) << path << " is missing or does not decode";
    }
}

// Mean colour of a grid × grid downscale, for comparing two drawings of one skin.
std::vector<double> Thumb(const SDL_Surface* s, int grid) {
    std::vector<double> out(static_cast<size_t>(grid) * grid * 4, 0.0);
    std::vector<int> count(static_cast<size_t>(grid) * grid, 0);
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Integer division spreads the pixels over the grid: in a picture 16 wide on a grid of
            // 8, x 15 falls in column 15 * 8 / 16 = 7. As x stays below the width, the column
            // stays below grid.
            const size_t cell = static_cast<size_t>(y * grid / s->h) * grid + x * grid / s->w;
            // Rows are stepped by pitch, since a surface may pad them beyond four bytes a pixel.
            const uint8_t* p = px + y * s->pitch + x * 4;
            for (int c = 0; c < 4; ++c) out[cell * 4 + c] += p[c];
            ++count[cell];
        }
    // A picture smaller than the grid leaves cells without pixels: one 4 wide on a grid of 8 fills
    // only columns 0, 2, 4 and 6. Dividing by at least 1 keeps the others at zero.
    for (size_t i = 0; i < count.size(); ++i)
        for (int c = 0; c < 4; ++c) out[i * 4 + c] /= std::max(1, count[i]);
    return out;
}

// Sum of absolute differences, zero for equal thumbnails. Both must come from the same grid,
// because a's length also bounds the reads of b.
double Distance(const std::vector<double>& a, const std::vector<double>& b) {
    double d = 0;
    for (size_t i = 0; i < a.size(); ++i) d += std::abs(a[i] - b[i]);
    return d;
}

// The store shows the large picture of the skin the small frame puts in play.
TEST_F(AtlasTest, EachLargeBallMatchesItsOwnSkinBest) {
    SurfacePtr sheet = Load("img/img.png");
    ASSERT_TRUE(sheet);
    std::vector<std::vector<double>> small;
    for (const std::string& name : BallSkins("")) {
        const Frame* f = find(name);
        ASSERT_NE(f, nullptr) << name;
        SurfacePtr part(SDL_CreateRGBSurfaceWithFormat(0, f->w, f->h, 32, SDL_PIXELFORMAT_RGBA32),
                        SDL_FreeSurface);
        ASSERT_TRUE(part);
        // SDL blends surfaces that have alpha by default, which would mix the frame with the blank
        // target; with blending off, colour and alpha are copied as they are.
        SDL_SetSurfaceBlendMode(sheet.get(), SDL_BLENDMODE_NONE);
        SDL_Rect src{f->x, f->y, f->w, f->h};
        SDL_BlitSurface(sheet.get(), &src, part.get(), nullptr);
        // The common 8 x 8 grid lets a small frame be compared with a large picture whatever their
        // sizes.
        small.push_back(Thumb(part.get(), 8));
    }
    const std::vector<std::string> big = BallSkins("img/Big/Ball/big_ball_");
    for (size_t n = 0; n < big.size(); ++n) {
        SurfacePtr s = Load(big[n]);
        ASSERT_TRUE(s) << big[n];
        const std::vector<double> t = Thumb(s.get(), 8);
        size_t best = 0;
        // The strict comparison leaves a tie with the lower number.
        for (size_t m = 1; m < small.size(); ++m)
            if (Distance(t, small[m]) < Distance(t, small[best])) best = m;
        EXPECT_EQ(best, n) << big[n] << " looks most like skin " << best + 1 << ".png";
    }
}

// Layout authors pick kit pictures from the list in docs/assets.md; each one must be there.
TEST(ImageFilesTest, EveryKitPictureTheDocsListDecodes) {
    const std::string docs = ReadText(std::string(BF_SOURCE_DIR) + "/docs/assets.md");
    const std::regex name("res/res/UI/[A-Za-z0-9_]+\\.png");
    // A set, so a picture the docs mention twice is decoded once.
    std::set<std::string> listed;
    for (auto it = std::sregex_iterator(docs.begin(), docs.end(), name); it != std::sregex_iterator(); ++it)
        listed.insert(it->str());
    // Without this minimum, unreadable docs or a changed path style would leave the loop below
    // with nothing to check, and the test would pass.
    EXPECT_GT(listed.size(), 50u)
        << "docs/assets.md lists too few kit pictures; is the Images section there?";
    for (const std::string& path : listed) {
        SurfacePtr s = Load(path);
        EXPECT_TRUE(s && s->w > 0 && s->h > 0) << path << " is listed in docs/assets.md but missing";
    }
}

TEST(ParticleFileTest, FireBallTrailIsCompleteAndFindsItsTexture) {
    const std::string text = ReadText(kRoot + "/plist/fire_ball.plist");
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    ASSERT_FALSE(doc.HasParseError()) << "plist/fire_ball.plist is not JSON";
    ASSERT_TRUE(doc.IsObject());
    // Zero is accepted for these values; only maxParticles and life must also be above it.
    for (const char* key : {"maxParticles", "emissionRate", "life", "startSize", "endSize", "speed"})
        EXPECT_TRUE(doc.HasMember(key) && doc[key].IsNumber() && doc[key].GetDouble() >= 0) << key;
    EXPECT_GT(doc["maxParticles"].GetDouble(), 0);
    EXPECT_GT(doc["life"].GetDouble(), 0);
    ASSERT_TRUE(doc.HasMember("blend") && doc["blend"].IsString());
    const std::string blend = doc["blend"].GetString();
    EXPECT_TRUE(blend == "additive" || blend == "alpha") << blend;
    ASSERT_TRUE(doc.HasMember("texture") && doc["texture"].IsString());
    // A bare file name is looked up beside the particle file first.
    SurfacePtr tex = Load(std::string("plist/") + doc["texture"].GetString());
    EXPECT_TRUE(tex) << "the particle texture does not decode";
}

}  // namespace
