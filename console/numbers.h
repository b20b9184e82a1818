#pragma once
// The game's number and text services: every game number is a single-precision
// value holding a whole number; intermediates within one expression are doubles.

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace drovak {

using Number = float;

// The largest whole number not greater than x (INT in the game's formulas).
double floor_whole(double x);

// The nearest whole number, halves to the even neighbour (table indexes).
int round_half_even(double x);

// Exact comparison: same length, same codes; case and blanks count.
bool texts_equal(std::string_view a, std::string_view b);

// The written form of a number: sign position, up to 7 significant digits
// (plain or exponent form), one trailing blank.
std::string number_text(Number x);

// The time of day as HH:MM:SS, the hundredths rounded into the seconds.
std::string time_text(const TimeOfDay& time);

// The one-character text of a code page 437 code.
std::string char_text(int code);

}  // namespace drovak
