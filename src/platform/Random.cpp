/*
 * Draws from one shared generator, or from a RandomGenerator's own engine.
 */
#include "platform/Random.h"

namespace {
std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
}  // namespace

void Random::Seed(uint32_t seed) { Engine().seed(seed); }

// Range(0, 3) gives 0, 1 or 2; an empty range returns its minimum without drawing a number.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Engine());
}

float Random::value() { return Range(0.0f, 1.0f); }

// Points outside the sphere are thrown away, which keeps the spread even. About 52% of tries
// succeed, so the count of numbers drawn varies.
Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

uint32_t Random::NextSeed() { return Engine()(); }

int RandomGenerator::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}
