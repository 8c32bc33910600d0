#pragma once
#include "platform/private_header.h"
// How the random source turns raw 64-bit draws into numbers. Integer arithmetic and float
// products that are exact, so a seed gives the same numbers on every platform, fused
// multiply-adds or not.
#include <cstdint>

namespace engine::Random::bits {

float UnitClosed(uint64_t draw);  // [0, 1] in steps of 2^-24, both ends reachable
float UnitSigned(uint64_t draw);  // [-1, 1) in steps of 2^-23
float ClosedRange(uint64_t draw, float minInclusive, float maxInclusive);
int HalfOpenRange(uint64_t draw, int minInclusive, int maxExclusive);  // min when max <= min

}  // namespace engine::Random::bits
