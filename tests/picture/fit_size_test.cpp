/*
 * Checks FitSize, which scales a picture's width and height to fit a box, against tables of
 * expected results. Each success case gives the picture, the box and the size wanted back.
 * Together they cover one side meeting the box, small pictures grown, halves rounded to even, a 0
 * x 0 box giving the picture's own size, and a product past 32 bits. The failure table gives
 * pictures with a zero side, for which FitSize must throw Error carrying the exact floating point
 * message.
 */
#include "picture/fit_size.h"

#include <gtest/gtest.h>

#include "base/errors.h"

namespace dorvane::picture {
namespace {

// The picture's size, the box's size and the size FitSize must return for them.
struct FitCase {
  int32_t w, h, box_w, box_h;
  Size fitted;
};

class FitSizeTest : public ::testing::TestWithParam<FitCase> {};

// Width and height are compared separately, so a failure names the dimension that is off.
TEST_P(FitSizeTest, FillsTheBoxInOneDimension) {
  const FitCase& c = GetParam();
  const Size fitted = FitSize(c.w, c.h, c.box_w, c.box_h);
  EXPECT_EQ(fitted.width, c.fitted.width);
  EXPECT_EQ(fitted.height, c.fitted.height);
}

// Tracing the first case: the height's ratio 312 / 600 = 0.52 is below the width's 437 / 800 ≈
// 0.546, so the height meets the box and the width becomes 800 × 0.52 = 416. Tests are named by
// their index, since the cases carry no names.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FitSizeTest,
    ::testing::Values(FitCase{800, 600, 437, 312, {416, 312}},  // height fills
                      FitCase{300, 100, 437, 312, {437, 146}},  // width fills
                      FitCase{32, 32, 437, 312, {312, 312}},    // small pictures grow
                      FitCase{4, 3, 400, 300, {400, 300}},      // both fit: the width decides
                      FitCase{200, 100, 5, 100, {5, 2}},        // 2.5 rounds to even
                      FitCase{2, 5, 3, 100, {3, 7}},         // 7.4999... in extended, 7.5 in double
                      FitCase{640, 480, 0, 0, {640, 480}},   // no box: own size
                      FitCase{640, 480, 0, 5, {0, 0}},       // one side 0: empty
                      FitCase{640, 480, 437, -5, {-7, -5}},  // a tiny window
                      FitCase{0, 0, 0, 0, {0, 0}},           // no division at all
                      FitCase{INT32_MAX, 1, 1, INT32_MAX, {1, 0}}),  // 2^62 computed, not kept
    [](const auto& test) { return std::to_string(test.index); });

struct FailureCase {
  int32_t w, h, box_w, box_h;
  const char* message;
};

class FitSizeFailureTest : public ::testing::TestWithParam<FailureCase> {};

// FitSize must throw Error whose text equals the case's message. Returning normally reaches FAIL,
// and an exception of any other type also fails the test.
TEST_P(FitSizeFailureTest, ReportsTheFloatingPointError) {
  const FailureCase& c = GetParam();
  try {
    FitSize(c.w, c.h, c.box_w, c.box_h);
    FAIL() << "expected an error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), c.message);
  }
}

// Each zero side gives one of two messages, compared as exact text. The last case shows that a
// zero box width changes which one.
INSTANTIATE_TEST_SUITE_P(
    ZeroSides, FitSizeFailureTest,
    ::testing::Values(FailureCase{0, 0, 437, 312, "Invalid floating point operation"},
                      FailureCase{5, 0, 437, 312, "Floating point division by zero"},
                      FailureCase{0, 5, 437, 312, "Floating point division by zero"},
                      FailureCase{0, 5, 0, 312, "Invalid floating point operation"}),
    [](const auto& test) { return std::to_string(test.index); });

}  // namespace
}  // namespace dorvane::picture
