/*
 * Checks the small text, number and vector helpers with tables of inputs and expected results. The
 * splitting table runs as one parameterized test per row, while the other tables are looped over
 * inside a single test. No test shares state with another, so a row can be added without touching
 * the rest.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

#include "app/Helpers.h"

namespace {

struct SplitCase {
    const char* text;
    const char* separator;
    std::vector<std::string> pieces;
};

class SplitStringTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitStringTest, CutsAtEverySeparator) {
    const SplitCase& c = GetParam();
    std::vector<std::string> out;
    SplitString(c.text, out, c.separator);
    // gtest names the rows by index only, so the message carries the text and separator that
    // failed.
    EXPECT_EQ(out, c.pieces) << "text \"" << c.text << "\" at \"" << c.separator << "\"";
}

// An empty piece is kept at the front and in the middle but dropped at the end: ",," has three
// empty pieces and yields two, "a," yields just "a". Pieces stay text, so 4294967040, too large
// for int, passes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitStringTest,
    testing::Values(SplitCase{"a,b,c", ",", {"a", "b", "c"}}, SplitCase{"a,,b", ",", {"a", "", "b"}},
                    SplitCase{",a", ",", {"", "a"}}, SplitCase{"a,", ",", {"a"}}, SplitCase{",", ",", {""}},
                    SplitCase{",,", ",", {"", ""}}, SplitCase{"", ",", {}}, SplitCase{"abc", ",", {"abc"}},
                    SplitCase{"x::y", "::", {"x", "y"}}, SplitCase{"x:y", "::", {"x:y"}},
                    SplitCase{"x", "::", {"x"}},
                    SplitCase{"3,4,0,0,7,4294967040", ",", {"3", "4", "0", "0", "7", "4294967040"}}));

TEST(SplitString, AppendsToWhatOutHolds) {
    std::vector<std::string> out{"kept"};
    SplitString("a,b", out, ",");
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "a", "b"}));
}

// An empty separator is found at every position and moves a search on by nothing, so it needs its
// own way out.
TEST(SplitString, EmptySeparatorReturnsWithoutPieces) {
    std::vector<std::string> out;
    SplitString("a,b", out, "");
    EXPECT_TRUE(out.empty());
}

TEST(ToStringEx, PlainDecimal) {
    // INT_MIN has no positive counterpart in int, so negating it before printing the digits would
    // overflow.
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {-42, "-42"}, {1234567, "1234567"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) EXPECT_EQ(to_stringEx(c.first), c.second);
}

TEST(AddClamped, HoldsAtTheEndsOfInt) {
    struct Case {
        int a, b, sum;
    };
    // INT_MIN + INT_MAX is -1: operands at both ends must not clamp when their sum fits.
    const Case cases[] = {{2, 3, 5},
                          {-7, 4, -3},
                          {INT_MAX, 1, INT_MAX},
                          {INT_MAX, -1, INT_MAX - 1},
                          {INT_MIN, -1, INT_MIN},
                          {INT_MIN, INT_MAX, -1},
                          {INT_MAX, INT_MAX, INT_MAX},
                          {INT_MIN, INT_MIN, INT_MIN}};
    for (const Case& c : cases) EXPECT_EQ(AddClamped(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(Reflect2D, MirrorsAtTheNormal) {
    struct Case {
        pf::Vec2 direction, normal, expected;
    };
    const Case cases[] = {
        {{1, -1}, {0, 1}, {1, 1}},
        {{-3, 2}, {1, 0}, {3, 2}},
        {{0.6f, 0.8f}, {0, -1}, {0.6f, -0.8f}},
        {{1, 0}, {0, 1}, {1, 0}},  // grazing: unchanged
    };
    for (const Case& c : cases) {
        pf::Vec2 r = Reflect2D(c.direction, c.normal);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
    }
}

TEST(Reflect2D, DotProductIsTakenInDoublePrecision) {
    // d = (1 + 2^-12, 1 + 2^-12), n = (1 + 2^-12, -1): the exact dot product is
    // 2^-12 + 2^-24, which a float product (1 + 2^-12)^2 would round away.
    // y = d.y + s = 1 + 2^-12 + 2 * (2^-12 + 2^-24) = 1 + 3 * 2^-12 + 2^-23.
    const float a = 1.f + 0x1p-12f;
    pf::Vec2 r = Reflect2D({a, a}, {a, -1.f});
    // Compared exactly, because EXPECT_FLOAT_EQ accepts four units in the last place and the 2^-23
    // at stake here is one.
    EXPECT_EQ(r.y, 0x1.003002p+0f);
    EXPECT_EQ(r.x, 0x1.ffdff8p-1f);
}

TEST(MatchFloat, ToleranceIsOneThousandth) {
    struct Case {
        float a, b;
        bool match;
    };
    // 1.001f lies slightly more than 0.001 above 1, yet must match both ways round. FLT_MAX minus
    // -FLT_MAX overflows to infinity, which must count as no match.
    const Case cases[] = {{1.0f, 1.001f, true},     {1.0f, 1.002f, false},   {1.001f, 1.0f, true},
                          {-5.f, -5.0005f, true},   {0.f, -0.f, true},       {100.f, 100.0011f, false},
                          {FLT_MAX, FLT_MAX, true}, {360.f, FLT_MAX, false}, {FLT_MAX, -FLT_MAX, false}};
    for (const Case& c : cases) EXPECT_EQ(MatchFloat(c.a, c.b), c.match) << c.a << " vs " << c.b;
}

}  // namespace
