// Random numbers. One process-wide generator, seedable for repeatable runs;
// RandomGenerator is an independent stream that takes its seed from it.
#pragma once

#include <cstdint>
#include <random>

#include "platform/Math.h"

class Random {
public:
    static void Seed(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // 0..1
    static Vec3 insideUnitSphere();
    static uint32_t NextSeed();
};

class RandomGenerator {
public:
    RandomGenerator() : engine_(Random::NextSeed()) {}
    explicit RandomGenerator(uint32_t seed) : engine_(seed) {}
    // Whole numbers from minInclusive to maxExclusive - 1, each equally likely.
    int Next(int minInclusive, int maxExclusive);

private:
    std::mt19937 engine_;
};
