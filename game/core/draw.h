#pragma once
// One random draw in the game's formula shape INT(RND*span+offset): the product
// keeps double precision until the floor is taken, the result is stored as a Number.

#include "console/numbers.h"
#include "console/random.h"

namespace drovak {

inline Number draw(Random& random, double span, double offset) {
  return static_cast<Number>(floor_whole(static_cast<double>(random.random_unit()) * span + offset));
}

}  // namespace drovak
