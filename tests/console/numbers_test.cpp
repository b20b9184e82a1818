/*
 * Pins the exact results of the console's number helpers: printed numbers, floor and rounding,
 * text equality, clock text and one-character strings. Most tests walk a table of inputs and
 * expected results, while the rest check single values. The helpers are called as plain functions
 * with no shared fixture, so the order of the tests does not matter.
 */
#include "console/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace drovak {
namespace {

TEST(NumberText, WrittenForms) {
  struct Case {
    float value;
    // The blanks count: the first column holds the minus sign or a blank, and one blank follows
    // the number.
    const char* text;
  };
  // Seven digits are the limit: 9999999 is written out, but 10000000 becomes 1E+07. Likewise
  // .0000001 still fits, while a tenth of it needs an exponent.
  const Case cases[] = {
      {150, " 150 "},
      {-5, "-5 "},
      {0, " 0 "},
      {-0.0F, " 0 "},
      {0.5F, " .5 "},
      {-0.5F, "-.5 "},
      {12.25F, " 12.25 "},
      {1234567.5F, " 1234568 "},
      {12345678, " 1.234568E+07 "},
      {10000000, " 1E+07 "},
      {0.0000001F, " .0000001 "},
      {0.00000001F, " 1E-08 "},
      {-3, "-3 "},
      {9999999, " 9999999 "},
      // A dropped remainder of exactly one half rounds up, not to even.
      {12345665, " 1.234567E+07 "},
      {12345675, " 1.234568E+07 "},
      // Rounding that carries through every digit gains a digit position.
      {0.000001F, " .000001 "},  // 9.99999997E-07 exactly
      {1.5F, " 1.5 "},
      {0.1F, " .1 "},
      {1.0F / 3.0F, " .3333333 "},
      {-2.0F / 3.0F, "-.6666667 "},
      {100, " 100 "},
      {0.25F, " .25 "},
      {0.0625F, " .0625 "},
      {1e-7F * 12.0F, " .0000012 "},
      {123456.7F, " 123456.7 "},
      {std::numeric_limits<float>::max(), " 3.402823E+38 "},
      {-std::numeric_limits<float>::max(), "-3.402823E+38 "},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
      {1e20F, " 1E+20 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(number_text(c.value), c.text) << "value " << c.value;
  }
}

TEST(NumberText, NonFiniteValuesStayReadable) {
  EXPECT_EQ(number_text(std::numeric_limits<float>::infinity()), " INF ");
  EXPECT_EQ(number_text(-std::numeric_limits<float>::infinity()), "-INF ");
  // Only the length is pinned for NaN: five characters, as many as " INF " has.
  EXPECT_EQ(number_text(std::numeric_limits<float>::quiet_NaN()).size(), 5U);
}

TEST(FloorAndRounding, Examples) {
  struct Case {
    double x;
    double floor;
    int even;
  };
  // Floor goes down, not towards zero, so -0.5 gives -1. The last row catches rounding done by
  // adding 0.5, since that sum is already 1 in double.
  const Case cases[] = {
      {2.7, 2, 3},
      {-0.5, -1, 0},
      {2.5, 2, 2},
      {3.5, 3, 4},
      {2.6, 2, 3},
      {0.5, 0, 0},
      {1.5, 1, 2},
      {-1.5, -2, -2},
      {-2.5, -3, -2},
      {5, 5, 5},
      {0.49999999999999994, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(floor_whole(c.x), c.floor) << c.x;
    EXPECT_EQ(round_half_even(c.x), c.even) << c.x;
  }
}

TEST(FloorAndRounding, DrawTimesFactorIsNotRoundedToSingleFirst) {
  // 0.99999994 * 100 is 99.999994 in double; rounding it to single first
  // would give 100 and the floor would be one too high.
  const float draw = 0.99999994F;
  // This draw is the largest float below 1, so the result is the top of the range 1 to 100; 101
  // would lie outside it.
  EXPECT_EQ(floor_whole(static_cast<double>(draw) * 100 + 1), 100);
}

TEST(FloorAndRounding, OutOfRangeIndexesDoNotOverflow) {
  // Converting a double beyond int's range is undefined in C++, so the limit has to be applied
  // before the cast.
  EXPECT_EQ(round_half_even(1e30), std::numeric_limits<int>::max());
  EXPECT_EQ(round_half_even(-1e30), std::numeric_limits<int>::min());
  // NaN compares false with both limits, so a range check alone would not catch it.
  EXPECT_EQ(round_half_even(std::nan("")), 0);
}

TEST(TextsEqual, CaseBlanksAndLengthCount) {
  EXPECT_TRUE(texts_equal("walk", "walk"));
  EXPECT_TRUE(texts_equal("", ""));
  EXPECT_FALSE(texts_equal("END", "end"));
  EXPECT_FALSE(texts_equal("walk", "walk "));
  EXPECT_FALSE(texts_equal("  walk ", "walk"));
  EXPECT_FALSE(texts_equal("wal", "walk"));
}

TEST(TimeText, HundredthsRoundIntoTheSecondsWithCarries) {
  struct Case {
    TimeOfDay time;
    const char* text;
  };
  // From 50 hundredths on, a second is added, and the last half second of the day wraps to
  // midnight. In the last row each field is held to its own range: 99 to 23, -4 to 0, 75 to 59.
  const Case cases[] = {
      {{9, 5, 33, 0}, "09:05:33"},    {{9, 5, 33, 49}, "09:05:33"},
      {{9, 5, 33, 50}, "09:05:34"},   {{9, 5, 59, 50}, "09:06:00"},
      {{9, 59, 59, 99}, "10:00:00"},  {{23, 59, 59, 50}, "00:00:00"},
      {{23, 59, 59, 49}, "23:59:59"}, {{0, 0, 0, 0}, "00:00:00"},
      {{99, -4, 75, 0}, "23:00:59"},  // a clock out of range still gives 8 characters
  };
  for (const Case& c : cases) EXPECT_EQ(time_text(c.time), c.text) << c.text;
}

TEST(CharText, OneByteOfTheCode) {
  EXPECT_EQ(char_text(205), std::string(1, '\xCD'));
  EXPECT_EQ(char_text(65), "A");
  // The length is given because a plain "\0" literal would compare as an empty string.
  EXPECT_EQ(char_text(0), std::string(1, '\0'));
}

}  // namespace
}  // namespace drovak
