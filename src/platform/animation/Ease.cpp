/*
 * Turns linear progress into eased progress, one formula per curve, without clamping the input.
 */
#include "platform/animation/Ease.h"

#include <cmath>
#include <numbers>

float EaseAt(Ease ease, float p) {
    switch (ease) {
        case Ease::Linear:
            return p;
        case Ease::InQuad:
            return p * p;
        case Ease::OutQuad:
            return p * (2 - p);
        case Ease::InOutQuad:
            // The halves meet in the middle: at 0.5 both formulas give 0.5.
            return p < 0.5f ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(std::numbers::pi_v<float> * p));
    }
    return p;
}
