/*
 * Turns the city data into scene objects under one "City" root. BuildCity reads the street grid
 * first, because the road graph, the ground slab, the building blocks and the street dressing are
 * all laid out from it. Values that are missing or unusable fall back to defaults, so a sparse
 * file still gives a city. The named points go into build.spawnPoints, which DressFronts reads in
 * the last step and the delivery builder reads too, so they must be in place before either runs.
 */
#include "content/CityBuilder.h"

#include <string>

#include "content/ContentData.h"
#include "content/GameplayBuild.h"
#include "content/look/CityLook.h"
#include "content/look/LookParts.h"
#include "content/look/StreetProps.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Renderer.h"
#include "platform/roads/RoadNetwork.h"
#include "platform/roads/StreetGrid.h"

namespace {
constexpr float kPropSize = 0.6f;
// The ground reaches this far past the outer streets, so nothing drives off the edge of the world.
constexpr float kGroundMargin = 60;
constexpr float kGroundThickness = 1;
// Far more than the city needs, and still a scene that loads in a moment.
constexpr int kMostBlocks = 64;

StreetGrid ReadGrid(const nlohmann::json& streets) {
    StreetGrid grid;
    grid.blocksX = ContentData::Whole(streets, "blocksX", 4, 1, kMostBlocks, "city.json streets");
    grid.blocksZ = ContentData::Whole(streets, "blocksZ", 4, 1, kMostBlocks, "city.json streets");
    grid.blockSize = ContentData::Number(streets, "blockSize", 40, 1, 1000, "city.json streets");
    // A missing origin is normal and keeps the grid's own default. Asking Point for it regardless
    // would log a warning.
    if (streets.contains("origin"))
        grid.origin = ContentData::Point(streets["origin"], grid.origin, "origin");
    return grid;
}

// The remainder below runs from 0 to 4 and is divided by 4, so heights can reach both ends of the
// range. With 8 and 22, column 1 of row 0 gives 3, hence 8 + 14 * 3 / 4 = 18.5.
void BuildBlocks(GameObject& city, const StreetGrid& grid, float streetWidth, float lowest, float highest) {
    GameObject& blocks = GameObject::Create("Blocks", &city);
    for (int row = 0; row < grid.blocksZ; ++row) {
        for (int column = 0; column < grid.blocksX; ++column) {
            // Heights vary by position only, so the city looks the same on every load.
            float height =
                lowest + (highest - lowest) * static_cast<float>((row * 7 + column * 3) % 5) / 4.0f;
            // A building gives up half a street's width on each side, so the streets run centred
            // on the grid lines: blocks of 40 with streets of 12 leave it 28 wide, 6 back from
            // each line.
            float side = grid.blockSize - streetWidth;
            Vec3 corner = grid.JunctionPosition(column, row);
            GameObject& block =
                GameObject::Create("Block_" + std::to_string(column) + "_" + std::to_string(row), &blocks);
            // The junction is the block's low corner, so half a block along x and z reaches the
            // middle, and half the height up puts the base at street level.
            block.transform().SetPosition(corner + Vec3(grid.blockSize / 2, height / 2, grid.blockSize / 2));
            auto& shape = block.AddComponent<BoxCollider>();
            shape.size = {side, height, side};
            block.AddComponent<Renderer>();
            CityLook::DressBlock(block, shape, column, row);
        }
    }
}

// Streets, pavements and yards all stand on one slab whose top is the street level.
void BuildGround(GameObject& city, const StreetGrid& grid, float streetWidth) {
    const Vec3 far = grid.JunctionPosition(grid.blocksX, grid.blocksZ);
    const Vec3 middle = (grid.origin + far) / 2.0f;
    GameObject& ground = GameObject::Create("Ground", &city);
    ground.layer = kRoadLayer;
    ground.transform().SetPosition({middle.x, grid.origin.y - kGroundThickness / 2, middle.z});
    // The margin counts on both sides: four blocks of 40 give 160 + 2 * 60 = 280 metres, centred
    // on the grid.
    ground.AddComponent<BoxCollider>().size = {far.x - grid.origin.x + 2 * kGroundMargin, kGroundThickness,
                                               far.z - grid.origin.z + 2 * kGroundMargin};
    auto& renderer = ground.AddComponent<Renderer>();
    renderer.materials.push_back(
        std::make_shared<Material>(Material{"Ground", {1, 1}, {0, 0}, {0.30f, 0.36f, 0.30f, 1}}));
    CityLook::DressGround(ground, grid, streetWidth, kGroundMargin);
}

void BuildPoints(GameplayBuild& build, GameObject& city, const nlohmann::json& points) {
    GameObject& holder = GameObject::Create("Points", &city);
    if (!points.is_object()) return;
    for (const auto& [name, point] : points.items()) {
        if (!point.is_object()) {
            Log::Warning("City point " + name + " is not an object; left out");
            continue;
        }
        GameObject& marker = GameObject::Create(name, &holder);
        // Without "at" a null is passed on, so the point is warned about by name and placed at the
        // world's origin rather than dropped.
        marker.transform().SetPosition(
            ContentData::Point(point.value("at", nlohmann::json()), {0, 0, 0}, name));
        marker.transform().SetRotation(EulerDegrees(0, ContentData::Number(point, "yaw", 0), 0));
        build.spawnPoints[name] = &marker;
    }
}

void BuildProps(GameObject& city, const nlohmann::json& props) {
    GameObject& holder = GameObject::Create("Props", &city);
    if (!props.is_array()) return;
    for (size_t i = 0; i < props.size(); ++i) {
        GameObject& prop = GameObject::Create("Prop_" + std::to_string(i), &holder);
        prop.tag = "Prop";
        // The box is 2 tall about its centre, so lifting the prop by 1 rests it on its point. The
        // pole's look is moved back down by the same 1 below; change the two together.
        prop.transform().SetPosition(ContentData::Point(props[i], {0, 0, 0}, "prop") + Vec3(0, 1, 0));
        auto& box = prop.AddComponent<BoxCollider>();
        box.size = {kPropSize, 2, kPropSize};
        box.isTrigger = true;
        prop.AddComponent<Renderer>();
        LookParts::Attach(prop, "Look", StreetProps::Pole(), LookParts::Painted())
            .transform()
            .SetLocalPosition({0, -1, 0});
    }
}
}  // namespace

void BuildCity(GameplayBuild& build, const nlohmann::json& city) {
    GameObject& root = GameObject::Create("City", build.root.get());
    build.city = &root;
    nlohmann::json streets = city.value("streets", nlohmann::json::object());
    StreetGrid grid = ReadGrid(streets);
    auto& roads = root.AddComponent<RoadNetwork>();
    roads.graph = grid.Build();
    build.roads = &roads;

    // Expects [lowest, highest]. A list of another length gives 8 to 22, while in a list of two
    // each entry is judged alone: [10, null] gives 10 to 22.
    const nlohmann::json heights = city.value("buildingHeight", nlohmann::json::array({8, 22}));
    float lowest =
        heights.is_array() && heights.size() == 2 && heights[0].is_number() ? heights[0].get<float>() : 8;
    float highest =
        heights.is_array() && heights.size() == 2 && heights[1].is_number() ? heights[1].get<float>() : 22;
    const float streetWidth = ContentData::Number(streets, "width", 12);
    BuildGround(root, grid, streetWidth);
    BuildBlocks(root, grid, streetWidth, lowest, highest);
    BuildPoints(build, root, city.value("points", nlohmann::json::object()));
    BuildProps(root, city.value("props", nlohmann::json::array()));
    CityLook::DressStreets(root, grid, streetWidth);
    CityLook::DressFronts(root, build.spawnPoints, grid, streetWidth);
}
