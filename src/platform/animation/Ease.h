// The shapes a tween can follow from its start value to its end value.
#pragma once

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine };

// Share of the way covered at `progress` (0..1) of the time; 0 and 1 map to themselves.
float EaseAt(Ease ease, float progress);
