#pragma once
// Things given one at a time, each when it is asked for: how a replay takes a
// long record's times of day and checks as the game comes to them, instead of
// holding them all at once.

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace drovak {

// Each call gives the next thing; nothing, for good, once there are no more.
template <typename Thing>
using OneByOne = std::function<std::optional<Thing>()>;

// The things held in `things`, in their order.
template <typename Thing>
OneByOne<Thing> one_by_one(std::vector<Thing> things) {
  return [things = std::move(things), next = std::size_t{0}]() mutable -> std::optional<Thing> {
    if (next == things.size()) return std::nullopt;
    return things[next++];
  };
}

}  // namespace drovak
