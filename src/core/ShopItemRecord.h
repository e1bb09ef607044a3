// What the saved game keeps per item of a shop: whether it is owned, plus the
// part lists and part choices that no shop fills yet. The vehicle and rider
// shops, the on-foot shop and the gun shop each get their own record type, so
// their lists cannot be mixed up, but the three share this one shape.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/ItemData.h"

struct ShopItemRecord {
    bool isUnlocked = false;
    std::vector<ItemData> steeringData;
    std::vector<ItemData> hornData;
    std::vector<ItemData> flagData;
    std::vector<ItemData> tireData;
    int32_t lastSelectedTire = 0;
    int32_t lastSelectedSteering = 0;
    int32_t lastSelectedHorn = 0;
    int32_t lastSelectedFlag = 0;

    explicit ShopItemRecord(bool isUnlocked) : isUnlocked(isUnlocked) {}
    ShopItemRecord(std::vector<ItemData> steeringData, std::vector<ItemData> hornData,
                   std::vector<ItemData> flagData, std::vector<ItemData> tireData)
        : steeringData(std::move(steeringData)),
          hornData(std::move(hornData)),
          flagData(std::move(flagData)),
          tireData(std::move(tireData)) {}
    bool operator==(const ShopItemRecord&) const = default;
};

struct PlayerDatas : ShopItemRecord {
    using ShopItemRecord::ShopItemRecord;
};

struct TpsDatas : ShopItemRecord {
    using ShopItemRecord::ShopItemRecord;
};

struct GunDatas : ShopItemRecord {
    using ShopItemRecord::ShopItemRecord;
};
