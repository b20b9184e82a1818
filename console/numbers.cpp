#include "console/numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace drovak {

namespace {

constexpr int kSignificantDigits = 7;

// The exact decimal expansion of |x| rounded to seven significant digits, a
// dropped remainder of one half or more rounding up (not to even: 12345665
// gives 1234567). Returns the digits without trailing zeros and the decimal
// exponent of the first digit.
struct Digits {
  std::string digits;  // 1..7 digits, no trailing zeros, first digit not 0
  int first_exponent = 0;
};

Digits round_to_significant(double magnitude) {
  // A float widened to double is exact, and glibc prints the exact decimal
  // expansion; 120 digits cover the longest one (the smallest subnormal float).
  std::array<char, 160> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%.120e", magnitude);
  std::string mantissa;
  const char* p = buffer.data();
  for (; *p != 'e'; ++p) {
    if (*p != '.') mantissa.push_back(*p);
  }
  int exponent = std::atoi(p + 1);

  std::string kept = mantissa.substr(0, kSignificantDigits);
  if (mantissa[kSignificantDigits] >= '5') {
    int i = kSignificantDigits - 1;
    for (; i >= 0 && kept[i] == '9'; --i) kept[i] = '0';
    if (i >= 0) {
      ++kept[i];
    } else {
      kept.insert(kept.begin(), '1');  // 9999999.5 -> 10000000
      kept.pop_back();
      ++exponent;
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  return {kept, exponent};
}

// A whole number 0..999 with a leading zero below 10.
std::string at_least_two_digits(int value) {
  std::string text = std::to_string(value);
  return value < 10 ? "0" + text : text;
}

}  // namespace

double floor_whole(double x) { return std::floor(x); }

int round_half_even(double x) {
  if (std::isnan(x)) return 0;
  // The default rounding mode rounds halves to the even neighbour.
  const double r = std::nearbyint(x);
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(r);
}

bool texts_equal(std::string_view a, std::string_view b) { return a == b; }

std::string number_text(Number x) {
  std::string text = std::signbit(x) && x != 0 ? "-" : " ";
  if (std::isnan(x)) return text + "NAN ";
  if (std::isinf(x)) return text + "INF ";
  if (x == 0) return " 0 ";
  const double magnitude = std::fabs(static_cast<double>(x));
  if (magnitude < 1e7 && magnitude == std::floor(magnitude)) {
    // Most game numbers: a whole number of at most seven digits is its digits.
    return text + std::to_string(static_cast<long>(magnitude)) + " ";
  }

  const Digits d = round_to_significant(magnitude);
  const int n = static_cast<int>(d.digits.size());
  const int e = d.first_exponent - (n - 1);  // |x| = D x 10^e
  const int k = n + e;
  // Appends rather than operator+ on literals: GCC 12 at -O3 warns falsely
  // (-Wrestrict) on the temporaries those make.
  if (std::abs(e) <= kSignificantDigits && k <= kSignificantDigits) {
    if (e >= 0) {
      text += d.digits + std::string(static_cast<std::size_t>(e), '0');
    } else if (k > 0) {
      text.append(d.digits, 0, static_cast<std::size_t>(k));
      text += '.';
      text.append(d.digits, static_cast<std::size_t>(k));
    } else {
      text += '.';
      text.append(static_cast<std::size_t>(-k), '0');
      text += d.digits;
    }
  } else {
    text += d.digits.substr(0, 1);
    if (n > 1) {
      text += '.';
      text.append(d.digits, 1);
    }
    text += d.first_exponent < 0 ? "E-" : "E+";
    text += at_least_two_digits(std::abs(d.first_exponent));
  }
  return text + " ";
}

std::string time_text(const TimeOfDay& time) {
  // A clock out of range still gives eight characters.
  int hour = std::clamp(time.hour, 0, 23);
  int minute = std::clamp(time.minute, 0, 59);
  int second = std::clamp(time.second, 0, 59);
  if (time.hundredths >= 50) {
    ++second;
    if (second >= 60) {
      second = 0;
      ++minute;
      if (minute >= 60) {
        minute = 0;
        ++hour;
      }
    }
  }
  if (hour >= 24) hour = 0;
  return at_least_two_digits(hour) + ":" + at_least_two_digits(minute) + ":" + at_least_two_digits(second);
}

std::string char_text(int code) { return std::string(1, static_cast<char>(static_cast<unsigned char>(code))); }

}  // namespace drovak
