// Ownership of one part of a shop item (a steering wheel, horn, flag or tire).
// The shops keep these lists empty; the record carries them so old and new
// saves share one shape.
#pragma once

struct ItemData {
    bool isUnlocked = false;

    explicit ItemData(bool isUnlocked) : isUnlocked(isUnlocked) {}
    bool operator==(const ItemData&) const = default;
};
