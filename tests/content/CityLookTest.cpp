/*
 * Checks how the built city looks, by the names, bounds and heights of its meshes and by what the
 * scene hands over for drawing. Shop fronts, doors, signs and buildings are found by object path
 * and mesh name, so renaming either in the builder breaks these tests. Two tests use the shipped
 * city; the last uses a small grid of its own to place one stop outside the blocks.
 */
#include <gtest/gtest.h>

#include <set>

#include "GameTest.h"
#include "content/CityBuilder.h"
#include "content/ContentData.h"
#include "content/GameplayBuild.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/view/SceneDrawList.h"

namespace {
// Every mesh renderer under `object`, by the name of its mesh.
std::multiset<std::string> MeshNames(const GameObject& object) {
    // A multiset keeps duplicates, so a count of 1 proves that a shop or door mesh was made once
    // and not twice.
    std::multiset<std::string> names;
    for (const auto* renderer : object.GetComponentsInChildren<MeshRenderer>(true))
        if (renderer->mesh) names.insert(renderer->mesh->name);
    return names;
}

float Highest(const Mesh& mesh) {
    // Starts far below any building, so a mesh without vertices fails the height check instead of
    // passing as 0.
    float top = -1e9f;
    for (const Vec3& p : mesh.positions) top = std::max(top, p.y);
    return top;
}
}  // namespace

class CityLookTest : public GameTest {
  protected:
    GameplayBuild Build(const nlohmann::json& city) {
        GameplayBuild build;
        // The root has to be called Gameplay, because the tests look objects up by paths that
        // start with it.
        build.root = &Make("Gameplay");
        BuildCity(build, city);
        return build;
    }
};

TEST_F(CityLookTest, EveryRestaurantHasItsSignAndEveryCustomerADoor) {
    GameplayBuild build = Build(ContentData::Read("city.json"));
    int restaurants = 0, customers = 0;
    for (const auto& [name, point] : build.spawnPoints) {
        if (!name.starts_with("Restaurant_") && !name.starts_with("Customer_")) continue;
        GameObject* front = GameObject::FindByPath("Gameplay/City/Front_" + name);
        ASSERT_NE(front, nullptr) << name;
        const auto meshes = MeshNames(*front);
        if (name.starts_with("Restaurant_")) {
            ++restaurants;
            EXPECT_EQ(meshes.count("Shop " + name), 1u) << name;
        } else {
            ++customers;
            EXPECT_EQ(meshes.count("Door " + name), 1u) << name;
            EXPECT_NE(front->GetComponentInChildren<Light>(), nullptr) << name << " has its porch light";
        }
        // Each front stands at its point, a few metres at most away.
        for (const auto* renderer : front->GetComponentsInChildren<MeshRenderer>(true)) {
            // Height is dropped, so a sign high on a wall is not counted as far away. The bounds
            // centre is compared with the point's world position with no transform applied, so
            // front meshes must hold world coordinates.
            const Vec3 centre = renderer->mesh->boundsCentre();
            EXPECT_LT(glm::length(Vec3(centre.x, 0, centre.z) - point->transform().position()), 8) << name;
        }
    }
    EXPECT_GE(restaurants, 4) << "pizza, burger, sandwich and drinks";
    EXPECT_GE(customers, 3);
    // The signs carry their shops' names in pictures of their own.
    std::set<std::string> signs;
    // Only meshes named as signs have their first material looked at, and the texture's name tells
    // which shop the picture is for.
    for (const auto* renderer : GameObject::FindByPath("Gameplay/City")->GetComponentsInChildren<MeshRenderer>(true))
        if (renderer->mesh->name.starts_with("Sign ") && renderer->materials.front()->mainTexture)
            signs.insert(renderer->materials.front()->mainTexture->name);
    for (const char* sign : {"Sign PIZZA", "Sign BURGERS", "Sign SANDWICHES", "Sign DRINKS"})
        EXPECT_EQ(signs.count(sign), 1u) << sign;
}

TEST_F(CityLookTest, BuildingsRiseAtLeastToTheirCollidersAndAreNotDrawnAsBoxes) {
    GameplayBuild build = Build(ContentData::Read("city.json"));
    GameObject* blocks = GameObject::FindByPath("Gameplay/City/Blocks");
    ASSERT_NE(blocks, nullptr);
    std::set<float> heights;
    for (const auto& block : blocks->children()) {
        const auto* shape = block->GetComponent<BoxCollider>();
        const auto* look = block->GetComponentInChildren<MeshRenderer>();
        ASSERT_TRUE(shape && look && look->mesh) << block->name;
        EXPECT_TRUE(look->mesh->Valid());
        // The mesh hangs at the block's middle: its top is at least the collider's top.
        const float top = Highest(*look->mesh);
        // The collider's size is its full height, so half of it is the top measured from the
        // block's middle: a 20 m collider needs a mesh reaching 10. The small margin absorbs float
        // rounding.
        EXPECT_GE(top + 1e-3f, shape->size.y / 2) << block->name;
        // Rounded to whole metres, so tiny differences do not pass for variety; at least six
        // different values are needed.
        heights.insert(std::round(top));
    }
    EXPECT_GT(heights.size(), 5u) << "heights vary across the city";
    const SceneDrawList list = SceneDrawList::Collect();
    for (const DrawShape& shape : list.shapes)
        EXPECT_LT(shape.color.a, 1) << "only zones without a look are drawn as plain shapes";
    EXPECT_TRUE(list.streets.empty()) << "the streets have meshes of their own";
    EXPECT_GT(list.lights.size(), 30u) << "street lamps along every street";
}

TEST_F(CityLookTest, AStopPastTheEdgeOfTheBlocksGetsABuildingForItsFront) {
    // Two blocks of 40 m put the streets at x = 0, 40 and 80. The pizza stop at x = -5.5 lies
    // outside the first street with no block behind it. The customer at x = 44.5 is 1.5 m in front
    // of the block that starts at 46, half the 12 m street width past the street's middle.
    Build(nlohmann::json::parse(R"({
        "streets": { "blocksX": 2, "blocksZ": 2, "blockSize": 40, "width": 12 },
        "points": {
            "Restaurant_Pizza": { "at": [-5.5, 0, 10], "yaw": 90 },
            "Customer_0": { "at": [44.5, 0, 60], "yaw": 270 }
        }
    })"));
    EXPECT_NE(GameObject::FindByPath("Gameplay/City/Kiosk_Restaurant_Pizza"), nullptr);
    EXPECT_NE(GameObject::FindByPath("Gameplay/City/Front_Restaurant_Pizza"), nullptr);
    EXPECT_EQ(GameObject::FindByPath("Gameplay/City/Kiosk_Customer_0"), nullptr) << "it has a block behind it";
    EXPECT_NE(GameObject::FindByPath("Gameplay/City/Front_Customer_0"), nullptr);
}
