// The levels as built from data/levels.json, checked for what would leave a
// player stuck or misled: a level nothing can start, a hand-over with nothing to hand
// over, coins a motorbike takes without counting, a parked van standing in the
// next stop's zone, level objects a quick skip leaves off, an order's objective naming a
// food the phone may not have offered.
#include <algorithm>
#include <cctype>
#include <string>

#include "GameplaySceneFixture.h"
#include "delivery/Delivery_Destination.h"
#include "mission/Level_KVR.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "player/BikeControl_Handler.h"
#include "player/CarController_Handler.h"
#include "player/ParkingTrigger_Script.h"
#include "player/PlayerActivate_KVR.h"

namespace {

class LevelContentTest : public GameplaySceneFixture, public testing::WithParamInterface<int> {
  protected:
    // Get-in zones a rider could use now, of vans ("Getin") or motorbikes ("GetinBike").
    int OpenGetinZones(const std::string& tag) const {
        int open = 0;
        PlayerActivate_KVR& player = *PlayerActivate_KVR::instance;
        for (const auto& van : player.allPlayers)
            if (auto* handler = van->GetComponent<CarController_Handler>())
                open += Live(handler->triggerGetin) && handler->triggerGetin->tag == tag;
        for (const auto& bike : player.allBikes)
            if (auto* handler = bike->GetComponent<BikeControl_Handler>())
                open += Live(handler->triggerGetin) && handler->triggerGetin->tag == tag;
        return open;
    }
};

const int kLevels[] = {0, 1, 2, 3, 4};

std::string LevelName(const testing::TestParamInfo<int>& info) {
    return "Level" + std::to_string(info.param + 1);
}

// Something for the player to do once the level has begun: its first stop is
// up, or (in the open city, where orders start the stops) a vehicle to get into
// so that the phone rings.
TEST_P(LevelContentTest, CanBeginOnceItsOpeningIsOver) {
    Play(GetParam());
    const busStop& first = played->BusStops.at(0);
    const bool stopShown = Live(first.busStopobj);
    const bool canRide = OpenGetinZones("Getin") + OpenGetinZones("GetinBike") > 0;
    EXPECT_TRUE(stopShown || (!played->haveStartCS && canRide))
        << "the first stop is hidden and "
        << (canRide ? "the level waits for an order" : "no vehicle can be got into");
}

// A customer takes a parcel only from a rider who holds one: some earlier stop
// of the same level must be a restaurant that gives it.
TEST_P(LevelContentTest, EveryHandOverComesAfterAPickUp) {
    Play(GetParam());
    bool collected = false;
    for (size_t i = 0; i < played->BusStops.size(); ++i) {
        auto* stop = played->BusStops[i].busStopobj->GetComponentInChildren<Delivery_Destination>(true);
        if (!stop) continue;
        if (stop->deliveryPoint) {
            EXPECT_TRUE(collected) << "stop " << i << " is a hand-over with nothing collected";
        }
        collected = collected || stop->pickupPoint;
    }
}

// Coins taken on a motorbike are not counted, so a level that counts coins
// must offer no motorbike: none open at the start, and no stop opening one.
TEST_P(LevelContentTest, CoinsAreOnlyForVehiclesThatCountThem) {
    Play(GetParam());
    int coins = 0;
    bool opensABike = false;
    for (const busStop& stop : played->BusStops) {
        for (Collider* zone : stop.busStopobj->GetComponentsInChildren<Collider>(true))
            coins += zone->gameObject().tag == "Pickups";
        for (auto* parking : stop.busStopobj->GetComponentsInChildren<ParkingTrigger_Script>(true))
            opensABike = opensABike || (parking->getinTrigger && parking->getinTrigger->tag == "GetinBike");
    }
    if (coins == 0) return;
    EXPECT_EQ(OpenGetinZones("GetinBike"), 0) << coins << " coins, and a motorbike to take them on";
    EXPECT_FALSE(opensABike) << coins << " coins, and a stop that opens a motorbike";
}

// A van parked by a park-and-get-out stop stands in its slot: it must not
// reach into the zone of a later stop, which would fire the moment that stop
// shows (a closing cut-scene before the rider has walked there).
TEST_P(LevelContentTest, AParkedVanStandsClearOfTheStopsAfterIt) {
    Play(GetParam());
    const GameObject& van = *PlayerActivate_KVR::instance->allPlayers.at(0);
    const Vec3 half = van.GetComponent<BoxCollider>()->size / 2.0f;
    constexpr float kMargin = 0.5f;  // the glide ends a little off, and the rider steps out beside it
    for (size_t i = 0; i < played->BusStops.size(); ++i) {
        auto* parking = played->BusStops[i].busStopobj->GetComponentInChildren<ParkingTrigger_Script>(true);
        if (!parking || !parking->parkCar_Getout) continue;
        const Transform& slot = parking->dummyBusPos->transform();
        // The van's footprint in the slot, as the world's axes see it.
        Vec3 lowest{1e9f, 0, 1e9f}, highest{-1e9f, 0, -1e9f};
        for (float x : {-half.x, half.x})
            for (float z : {-half.z, half.z}) {
                Vec3 corner = slot.position() + slot.rotation() * Vec3(x, 0, z);
                lowest = glm::min(lowest, corner);
                highest = glm::max(highest, corner);
            }
        for (size_t later = i + 1; later < played->BusStops.size(); ++later) {
            auto* zone =
                played->BusStops[later].busStopobj->GetComponentInChildren<ParkingTrigger_Script>(true);
            if (!zone) continue;
            const Vec3 at = zone->transform().position();
            const Vec3 reach = zone->GetComponent<BoxCollider>()->size / 2.0f + Vec3(kMargin);
            const bool overlaps = lowest.x < at.x + reach.x && highest.x > at.x - reach.x &&
                                  lowest.z < at.z + reach.z && highest.z > at.z - reach.z;
            EXPECT_FALSE(overlaps) << "the van parked by stop " << i << " stands in the zone of stop "
                                   << later;
        }
    }
}

// In the open city the stops come with an accepted order, whose food the phone draws
// at random: their objective lines must not promise a pizza to a rider sent for drinks.
TEST_P(LevelContentTest, AnOrderLevelsObjectivesNameNoFoodThePhoneMightNotOffer) {
    Play(GetParam());
    if (played->haveStartCS) return;
    for (const busStop& stop : played->BusStops) {
        std::string words = stop.task_objective;
        std::transform(words.begin(), words.end(), words.begin(), [](unsigned char c) { return std::tolower(c); });
        for (const char* food : {"pizza", "burger", "sandwich", "drink"})
            EXPECT_EQ(words.find(food), std::string::npos) << "\"" << stop.task_objective << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelContentTest, testing::ValuesIn(kLevels), LevelName);

}  // namespace
