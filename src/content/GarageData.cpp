/*
 * Turns the garage's JSON data into four lists of shop items. Read names each list and its four
 * stats, and List goes through the entries, with ColorOf and GunKindOf replacing bad values by
 * fallbacks and logging them. Nothing is kept between calls, and no list comes back empty.
 */
#include "content/GarageData.h"

#include <nlohmann/json.hpp>

#include "content/ContentData.h"
#include "platform/Log.h"
#include "player/PlayerActivate_KVR.h"

using nlohmann::json;

namespace GarageData {
namespace {
// A missing or null colour gives `fallback` without a warning. A colour with a part outside 0 to 1
// is dropped whole rather than clamped: {1.2, 0, 0} gives the fallback, not pure red.
Color ColorOf(const json& item, const char* key, Color fallback, const std::string& where) {
    // The conditional yields a temporary, a copy of the value or a null, and binding it to a const
    // reference keeps it alive to the end of the function.
    const json& value = item.contains(key) ? item[key] : json();
    if (value.is_null()) return fallback;
    const Vec3 rgb = ContentData::Point(value, {fallback.r, fallback.g, fallback.b}, where + " " + key);
    if (rgb.x < 0 || rgb.x > 1 || rgb.y < 0 || rgb.y > 1 || rgb.z < 0 || rgb.z > 1) {
        Log::Warning("garage.json: " + where + " " + key + " is not a colour of three parts from 0 to 1");
        return fallback;
    }
    return {rgb.x, rgb.y, rgb.z, 1};
}

// The match is exact and case-sensitive, so "SMG" is logged and becomes a pistol.
GunKind GunKindOf(const json& item, const std::string& where) {
    const std::string kind = ContentData::Words(item, "kind", "pistol");
    if (kind == "pistol") return GunKind::Pistol;
    if (kind == "shotgun") return GunKind::Shotgun;
    if (kind == "smg") return GunKind::Smg;
    if (kind == "rifle") return GunKind::Rifle;
    Log::Warning("garage.json: " + where + " kind '" + kind + "' is not pistol, shotgun, smg or rifle; a pistol it is");
    return GunKind::Pistol;
}

std::vector<Item> List(const json& data, const char* shop, const std::array<const char*, 4>& stats, size_t most) {
    std::vector<Item> items;
    const json list = data.value(shop, json::array());
    if (!list.is_array()) Log::Warning(std::string("garage.json: '") + shop + "' is not a list");
    if (list.is_array() && list.size() > most)
        Log::Warning(std::string("garage.json: '") + shop + "' has " + std::to_string(list.size()) + " items; only " +
                     std::to_string(most) + " can be offered");
    // A value that is not a list counts as zero items and ends in the plain item below. With
    // `most` at 12, a list of 15 keeps its first 12.
    const size_t count = list.is_array() ? std::min(list.size(), most) : 0;
    for (size_t i = 0; i < count; ++i) {
        const std::string where = std::string(shop) + " " + std::to_string(i);
        // An entry that is not an object is read as an empty one instead of being skipped, so the
        // items after it keep their index.
        const json& entry = list[i].is_object() ? list[i] : json::object();
        Item item;
        item.name = ContentData::Words(entry, "name", where);
        // The first item is every player's from the start.
        item.price = i == 0 ? 0 : ContentData::Whole(entry, "price", 0, 0, kMostPrice, "garage.json " + where);
        // The slot a number lands in depends only on the order of `stats`, which must match the
        // order of the shop's bars.
        for (size_t s = 0; s < stats.size(); ++s)
            item.stats[s] = ContentData::Number(entry, stats[s], 0.5f, 0, 1, "garage.json " + where);
        item.paint = ColorOf(entry, "paint", item.paint, where);
        const PersonStyle look;
        item.person.shirt = ColorOf(entry, "shirt", look.shirt, where);
        item.person.trousers = ColorOf(entry, "trousers", look.trousers, where);
        item.person.skin = ColorOf(entry, "skin", look.skin, where);
        item.person.hair = ColorOf(entry, "hair", look.hair, where);
        item.gun = GunKindOf(entry, where);
        items.push_back(std::move(item));
    }
    // The stats are set here because a new Item has them all at 0; its price is already 0, so this
    // item is free like any first item.
    if (items.empty()) {
        Log::Warning(std::string("garage.json: no items in '") + shop + "'; the shop offers one plain item");
        Item item;
        item.name = std::string(shop) + " 0";
        item.stats = {0.5f, 0.5f, 0.5f, 0.5f};
        items.push_back(item);
    }
    return items;
}
}  // namespace

Shops Read(const std::string& file) {
    const json data = ContentData::Read(file);
    // Riders share the vehicles' limit, while characters and guns are limited by kMostItems.
    const size_t vehicles = PlayerActivate_KVR::kGarageVehicles;
    Shops shops;
    shops.vehicles = List(data, "vehicles", {"speed", "handling", "braking", "suspension"}, vehicles);
    shops.riders = List(data, "riders", {"speed", "handling", "braking", "suspension"}, vehicles);
    shops.characters = List(data, "characters", {"health", "height", "experience", "age"}, kMostItems);
    shops.guns = List(data, "guns", {"damage", "firerate", "recoil", "range"}, kMostItems);
    return shops;
}
}  // namespace GarageData
