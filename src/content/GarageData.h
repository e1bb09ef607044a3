// The garage's shop items as data/garage.json gives them: for each shop a
// list of items with a name, a price, four stats from 0 to 1 and how the
// model looks. A damaged entry is logged and given safe values; an empty or
// unreadable list still leaves the first item of each shop, so every shop
// has something owned to choose.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "content/look/PersonLook.h"
#include "platform/Math.h"

namespace GarageData {
inline constexpr int kMostPrice = 1000000;
// More than any shop row shows.
inline constexpr size_t kMostItems = 12;

enum class GunKind { Pistol, Shotgun, Smg, Rifle };

struct Item {
    std::string name;
    int price = 0;
    std::array<float, 4> stats{};  // in the order the shop's bars show them
    Color paint{0.5f, 0.5f, 0.5f, 1};
    PersonStyle person;
    GunKind gun = GunKind::Pistol;
};

struct Shops {
    std::vector<Item> vehicles, riders, characters, guns;
};

// `file` is a name in the data folder. Vehicles and riders beyond the
// vehicles a level can place are left out, with a warning.
Shops Read(const std::string& file = "garage.json");
}  // namespace GarageData
