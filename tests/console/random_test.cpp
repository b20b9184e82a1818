#include "console/random.h"

#include <gtest/gtest.h>

#include <cstring>

namespace drovak {
namespace {

TEST(Random, StartsFromTheFixedState) {
  Random random;
  EXPECT_EQ(random.state(), 0x050000U);
}

TEST(Random, SeedExamples) {
  struct Case {
    double seed;
    std::uint32_t state;
    std::vector<double> draws;
  };
  const Case cases[] = {
      {0, 0x000000, {0.7641412615776062, 0.3576427698135376, 0.10686236619949341}},
      {1, 0x3FF000, {0.7648736834526062}},
      {255, 0xA06F00, {0.3684350848197937}},
  };
  for (const Case& c : cases) {
    Random random;
    random.seed_random(c.seed);
    EXPECT_EQ(random.state(), c.state) << "seed " << c.seed;
    for (const double expected : c.draws) {
      EXPECT_EQ(static_cast<double>(random.random_unit()), expected) << "seed " << c.seed;
    }
  }
}

TEST(Random, SeedingKeepsTheLowByte) {
  Random random;
  random.random_unit();  // the low byte is no longer 0
  const std::uint32_t low = random.state() & 0xFF;
  random.seed_random(1);
  EXPECT_EQ(random.state(), 0x3FF000U | low);
}

// An independent re-computation: the state as three bytes, multiplied out
// byte by byte with carries, the way an 8-bit machine would.
struct ByteGenerator {
  unsigned char b[3];  // low, middle, high

  void step() {
    static const unsigned char mul[3] = {0xFD, 0x43, 0xFD};
    static const unsigned char inc[3] = {0xC3, 0x9E, 0xC3};
    unsigned acc[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; i + j < 3; ++j) acc[i + j] += unsigned{b[i]} * mul[j];
    }
    unsigned carry = 0;
    for (int k = 0; k < 3; ++k) {
      const unsigned sum = acc[k] + inc[k] + carry;
      b[k] = static_cast<unsigned char>(sum & 0xFF);
      carry = sum >> 8;
    }
  }
  double unit() const { return (b[2] * 65536.0 + b[1] * 256.0 + b[0]) / 16777216.0; }
};

TEST(Random, ThousandsOfDrawsMatchAByteWiseRecomputation) {
  for (const int seed : {0, 1, 77, 128, 255}) {
    Random random;
    random.seed_random(seed);
    // Seed the re-computation from the double's bytes directly.
    double n = seed;
    unsigned char bytes[8];
    std::memcpy(bytes, &n, sizeof bytes);
    // Little-endian: bytes 7-6 are the top 16 bits, bytes 5-4 the next 16.
    ByteGenerator reference{
        {0x00, static_cast<unsigned char>(bytes[6] ^ bytes[4]), static_cast<unsigned char>(bytes[7] ^ bytes[5])}};
    for (int i = 0; i < 5000; ++i) {
      reference.step();
      ASSERT_EQ(static_cast<double>(random.random_unit()), reference.unit()) << "seed " << seed << " draw " << i;
    }
  }
}

}  // namespace
}  // namespace drovak
