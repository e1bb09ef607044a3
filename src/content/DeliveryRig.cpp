/*
 * Builds the scene side of the deliveries: order and phone panels, stops with their people, van
 * doors and bag lids, the on-foot ray, route guidance and the cash display. The code here creates
 * components and joins them by setting pointers between them. Results are left in `build`, where
 * later steps pick them up: the arrows pair the stops made earlier, and hiding the arrow is
 * attached to the hand-over button of the order cycle. The spawn points, the road graph and the
 * player objects therefore have to be in `build` beforehand.
 */
#include "content/DeliveryRig.h"

#include <string>
#include <string_view>

#include "ads/RewardReadyCheck.h"
#include "content/GameplayBuild.h"
#include "content/SceneCalls.h"
#include "content/UiFactory.h"
#include "content/look/MarkerLook.h"
#include "content/look/PersonLook.h"
#include "delivery/AIParcelController.h"
#include "delivery/ArrowDirectionLine.h"
#include "delivery/CashIncrementer.h"
#include "delivery/CoinAnimationHandler.h"
#include "delivery/DeliverySystem_Handler.h"
#include "delivery/Delivery_Destination.h"
#include "delivery/DirectionalArrow_Handler.h"
#include "delivery/MinimmapRoute_Handler.h"
#include "delivery/PizzaBagLid.h"
#include "delivery/Player_InteractRayScript.h"
#include "delivery/VanDoor.h"
#include "mission/Disable_me.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "platform/Log.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RigBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/minimap/MinimapRoute.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerActivate_KVR.h"
#include "player/TpsController_Custom.h"

namespace {

using namespace UiFactory;

// The layer the rider's ray looks for: lids and doors only, so that the van's
// own body never stands between the camera and its door (8 is the roads').
constexpr int kInteractLayer = 9;
// How far the people at a stop walk off after a hand-over, away from the street.
constexpr float kReturnWalk = 4.0f;
// Walkable ground around each stop, metres across.
constexpr float kStopGround = 16.0f;

// These prefixes decide which spawn points become stops, and whether a worker or a customer stands
// there. ParkingOf also cuts the restaurant one off, so a renamed point needs its parking point
// renamed to match.
constexpr std::string_view kRestaurant = "Restaurant_";
constexpr std::string_view kCustomer = "Customer_";

// "Restaurant_Pizza" parks at "Parking_Pizza", "Customer_0" at "Parking_Customer_0".
GameObject* ParkingOf(const GameplayBuild& build, const std::string& pointName) {
    std::string parking =
        "Parking_" + (pointName.starts_with(kRestaurant) ? pointName.substr(kRestaurant.size()) : pointName);
    // Gives null both when no such point exists and when its object is gone, so callers test the
    // result before using it.
    auto found = build.spawnPoints.find(parking);
    return found != build.spawnPoints.end() ? found->second.get() : nullptr;
}

// The canvas is dereferenced without a test here; BuildDeliveryRig has checked it before a step
// can get this far.
GameObject& HudParent(GameplayBuild& build) { return build.hudGroup ? *build.hudGroup : *build.hudCanvas; }

// Returns the holder rather than the label inside it, so the handler's countdown fields point at
// the object around the text.
GameObject& CountdownHolder(GameObject& parent, const std::string& name) {
    GameObject& holder = Panel(parent, name, true);
    MakeText(holder, "Label").fontSize = 18;
    return holder;
}

// Accept on the left, decline on the right, along the bottom of a card.
void PlaceChoices(Button& accept, Button& decline, float width) {
    // `width` is what remains of the card after three gaps of 12, halved: (270 - 36) / 2 = 117 for
    // the order panel and (250 - 36) / 2 = 107 for the phone. A card of another width needs a new
    // value, or the buttons overlap or drift apart.
    Label(Face(Place(accept, UiAnchor::BottomLeft, {12, 12}, {width, 48}), UiColors::Accept), "ACCEPT", 22);
    Label(Face(Place(decline, UiAnchor::BottomRight, {-12, 12}, {width, 48}), UiColors::Decline), "DECLINE", 22);
}

// Creates the handler first and then fills its fields as the widgets are made. The fields ending
// in _1 or _2 are the phone's twins of the order panel's. The accept, decline, phone, pay and ad
// buttons get no action here; the hand-over button is the one bound on creation.
DeliverySystem_Handler& BuildOrderCycle(GameplayBuild& build) {
    GameObject& system = GameObject::Create("DeliverySystem", build.root.get());
    DeliverySystem_Handler& handler = system.AddComponent<DeliverySystem_Handler>();
    AudioSource& ring = system.AddComponent<AudioSource>();
    handler.audioSource = &ring;
    handler.newOrderRingClip = AudioClip::Get("phone_ring", 0.8f);

    GameObject& canvas = *build.hudCanvas;
    // The order panel shows while riding, a card on the right with the rating
    // on top and the food in its countdown ring; the phone carries the same
    // choices for the rider on foot.
    GameObject& orderPanel = Panel(canvas, "OrderPanel", true);
    // Clear of the speed buttons above it and of the horn's key cap below it.
    Place(orderPanel, UiAnchor::Right, {-20, 54}, {270, 280});
    Backing(orderPanel, UiColors::Box);
    handler.deliverySystemUI = &orderPanel;
    Text& status = MakeText(orderPanel, "Status");
    Place(status, UiAnchor::Top, {0, -50}, {250, 30}).fontSize = 20;
    handler.notificationText = &status;
    // Under the ring, clear of the key caps standing over the choices' tops.
    handler.countdownText = &Place(CountdownHolder(orderPanel, "Countdown"), UiAnchor::Top, {0, -182}, {250, 22});
    // A radial fill lets the ring be drawn in part, which is how it can show the waiting time as a
    // share of the circle.
    Image& countdownRing = MakeImage(orderPanel, "Ring");
    countdownRing.sprite = Sprite::Get("countdown_ring");
    countdownRing.fillMethod = Image::FillMethod::Radial;
    countdownRing.color = UiColors::Gold;
    Place(countdownRing, UiAnchor::Top, {0, -80}, {100, 100});
    handler.waitingImageFiller = &countdownRing;
    // Centred in the ring: the picture's middle is 98 + 32 = 130 below the card's top, and the
    // ring's is 80 + 50 = 130. Move or resize one and the other has to follow.
    handler.orderImage = &Place(MakeImage(orderPanel, "Food"), UiAnchor::Top, {0, -98}, {64, 64});
    handler.orderImage->sprite = Sprite::Get("food_pizza");
    handler.acceptButton = &MakeButton(orderPanel, "Accept", nullptr);
    handler.declineButton = &MakeButton(orderPanel, "Decline", nullptr);
    PlaceChoices(*handler.acceptButton, *handler.declineButton, 117);
    GameObject& stars = Panel(orderPanel, "Stars", true);
    Place(stars, UiAnchor::Top, {0, -10}, {200, 36});
    // Stars are 36 wide at steps of 40, starting at 2, so the fifth ends at 162 + 36 = 198 and
    // leaves the same 2 at the right of the 200 wide row. They are stored left to right, so index
    // 0 is the leftmost.
    for (int i = 0; i < 5; ++i) {
        Image& star = MakeImage(stars, "Star_" + std::to_string(i));
        star.sprite = Sprite::Get("star_empty");
        handler.starImages.push_back(&Place(star, UiAnchor::Left, {i * 40.0f + 2, 0}, {36, 36}));
    }

    GameObject& hud = HudParent(build);
    Button& phone = MakeButton(hud, "Phone", nullptr);
    Icon(Place(phone, UiAnchor::TopRight, {-104, -20}, {72, 72}), "phone");
    handler.mobileButton = &phone;
    GameObject& redDot = Panel(phone.gameObject(), "RedDot", false);
    Place(redDot, UiAnchor::TopLeft, {4, -4}, {20, 20});
    Image& dot = redDot.AddComponent<Image>();
    dot.sprite = Sprite::Get("dot");
    dot.color = {0.95f, 0.15f, 0.1f, 1};
    handler.mobileRedIcon = &redDot;
    GameObject& phonePanel = Panel(hud, "PhonePanel", false);
    // Its title below the objective line at the top.
    Place(phonePanel, UiAnchor::Right, {-310, 10}, {250, 300});
    Backing(phonePanel, {0.06f, 0.07f, 0.1f, 0.96f});
    handler.mobileObject = &phonePanel;
    // The screen ends 14 + 200 = 214 below the panel's top, and the choices begin at 300 - 12 - 48
    // = 240, so the title, status and countdown lie on the screen and the buttons below it.
    Place(MakeImage(phonePanel, "Screen"), UiAnchor::Top, {0, -14}, {226, 200}).color = {0.2f, 0.45f, 0.8f, 1};
    Text& phoneTitle = MakeText(phonePanel, "Title", "Orders");
    Place(phoneTitle, UiAnchor::Top, {0, -24}, {220, 30}).fontSize = 22;
    Text& phoneStatus = MakeText(phonePanel, "Status");
    Place(phoneStatus, UiAnchor::Top, {0, -70}, {220, 60}).fontSize = 22;
    handler.notificationText_2 = &phoneStatus;
    handler.countdownText_2 = &Place(CountdownHolder(phonePanel, "Countdown"), UiAnchor::Top, {0, -150}, {220, 30});
    handler.acceptButton_1 = &MakeButton(phonePanel, "Accept", nullptr);
    handler.declineButton_1 = &MakeButton(phonePanel, "Decline", nullptr);
    PlaceChoices(*handler.acceptButton_1, *handler.declineButton_1, 107);

    handler.pizzaSprite = Sprite::Get("food_pizza");
    handler.burgerSprite = Sprite::Get("food_burger");
    handler.sandwichSprite = Sprite::Get("food_sandwich");
    handler.drinksSprite = Sprite::Get("food_drinks");
    handler.filledStar = Sprite::Get("star_filled");
    handler.emptyStar = Sprite::Get("star_empty");

    GameObject& ratingPanel = MakeModal(canvas, "RatingPanel", {560, 300});
    Place(MakeText(ratingPanel, "Message", "Customers are unhappy. Restore your rating?"), UiAnchor::Center,
          {0, 60}, {500, 100})
        .fontSize = 28;
    handler.ratingPanel = &ratingPanel;
    // The same sides as the refill panel's choices, so a practised tap means the same on both.
    handler.payCashButton = &MakeButton(ratingPanel, "PayCash", nullptr);
    // At 130 either side of the middle and 230 wide, the two buttons keep 2 * (130 - 115) = 30
    // between them.
    Label(Face(Place(*handler.payCashButton, UiAnchor::Center, {-130, -70}, {230, 70}), UiColors::Accept),
          "PAY CASH");
    handler.watchAdButton = &MakeButton(ratingPanel, "WatchAd", nullptr);
    Label(Face(Place(*handler.watchAdButton, UiAnchor::Center, {130, -70}, {230, 70}), UiColors::Gold),
          "WATCH AD");
    // Pressable once a rewarded ad is ready to play.
    handler.watchAdButton->gameObject().AddComponent<RewardReadyCheck>();

    Button& pickup =
        MakeButton(canvas, "PickupButton", CallOn(handler, &DeliverySystem_Handler::CalltoOrderPickup));
    // Standing 140 in from the right leaves room for the on-foot action button, which
    // BuildInteractRay places 20 in and 110 wide: that one ends at 130, 10 short of this.
    Label(Face(Place(pickup, UiAnchor::BottomRight, {-140, 20}, {110, 100}), UiColors::Accept), "HAND\nOVER");
    // Hidden from the start, with its action already bound, so showing it is enough to make it
    // work.
    pickup.gameObject().SetActive(false);
    // BuildRouteGuidance later adds a second listener to this same button, so the field has to be
    // set by then.
    handler.pickupButton = &pickup;
    GameObject& hint = Panel(canvas, "PickPizzafromVan", false);
    Place(hint, UiAnchor::Top, {0, -156}, {620, 44});
    Backing(hint, {0.6f, 0.1f, 0.05f, 0.85f});
    MakeText(hint, "Text", "Take the food out of the vehicle first");
    hint.AddComponent<Disable_me>().delay = 3.0f;
    handler.PickPizzafromVan = &hint;
    return handler;
}

// A restaurant worker (giving) or a customer (taking) at the named point, with
// the stop's "Order_Pickup" zone and marker.
void BuildDestination(GameplayBuild& build, const std::string& pointName, GameObject& point, bool restaurant,
                      NavMeshBuilder& ground) {
    Vec3 at = point.transform().position();
    GameObject& root = GameObject::Create("Destination_" + pointName, build.root.get());
    root.transform().SetPositionAndRotation(at, point.transform().rotation());
    Delivery_Destination& destination = root.AddComponent<Delivery_Destination>();
    // Exactly one of the two flags is set, so a stop either hands food out or takes it in.
    destination.pickupPoint = restaurant;
    destination.deliveryPoint = !restaurant;

    GameObject& zone = GameObject::Create("Zone", &root);
    zone.tag = "Order_Pickup";
    // The box is 3 tall about its centre, so raising it by 1.5 makes it reach from the ground to 3
    // metres up.
    zone.transform().SetPosition(at + Vec3(0, 1.5f, 0));
    BoxCollider& shape = zone.AddComponent<BoxCollider>();
    shape.size = {5, 3, 5};
    shape.isTrigger = true;
    destination.trigger = &zone;

    GameObject& marker = GameObject::Create("Marker", &root);
    auto& sparkle = marker.AddComponent<ParticleEffect>();
    sparkle.duration = 1e6f;
    sparkle.look = ParticleLook::Sparks;
    sparkle.color = {0.5f, 1.0f, 0.6f, 1};
    sparkle.radius = 1.2f;
    sparkle.count = 30;
    destination.particle = &marker;

    // The street is where the parking point is; the person walks off the other way.
    Vec3 away = -point.transform().forward();
    // Without a parking point, or with one right on the stop, the person leaves backwards from the
    // way the point faces. Otherwise, with the stop at (10, 0, 6) and parking at (10, 0, 0), the
    // direction is (0, 0, 1) and the return point (10, 0, 10).
    if (GameObject* parking = ParkingOf(build, pointName)) {
        Vec3 fromStreet = at - parking->transform().position();
        // Flattened before normalizing, so a height difference neither tilts the walk nor shortens
        // it.
        fromStreet.y = 0;
        // The length test keeps normalize from dividing by zero when the two points coincide on
        // the ground.
        if (glm::length(fromStreet) > 1e-3f) away = glm::normalize(fromStreet);
    }
    GameObject& returnPoint = GameObject::Create("ReturnPoint", &root);
    returnPoint.transform().SetPosition(at + away * kReturnWalk);

    GameObject& person = GameObject::Create(restaurant ? "Worker" : "Customer", &root);
    person.transform().SetPositionAndRotation(at, point.transform().rotation());
    NavMeshAgent& agent = person.AddComponent<NavMeshAgent>();
    agent.speed = 1.4f;
    Animator& animator = person.AddComponent<Animator>();
    RigBuilder& rig = person.AddComponent<RigBuilder>();
    // The layer's flag is on for a worker and off for a customer, in step with the controller's
    // starting state below: one begins by giving a parcel, the other by taking it.
    rig.layers = {{"CarryParcel", restaurant, 1}};
    GameObject& parcel = GameObject::Create("Parcel", &person);
    parcel.transform().SetLocalPosition({0, 1.1f, 0.35f});
    MarkerLook::Parcel(parcel);
    // The count of stops built so far varies the people's looks: the first gets 1, the second 2.
    // This stop joins the map at the end of the function; adding it earlier would shift the
    // numbers.
    PersonLook::Attach(person, PersonLook::Style(static_cast<int>(build.destinations.size()) + 1));
    // The ring hangs from the zone, whose centre is 1.5 up, so -1.45 brings it to 0.05 above the
    // ground. Changing the zone's height means changing this as well.
    MarkerLook::GroundRing(zone, restaurant ? Color{0.2f, 1.0f, 0.35f, 1} : Color{1.0f, 0.8f, 0.2f, 1}, 2.0f, -1.45f);
    AIParcelController& controller = person.AddComponent<AIParcelController>();
    controller.initialState = restaurant ? ParcelState::GiveParcel : ParcelState::TakeParcel;
    controller.returnPoint = &returnPoint;
    controller.parcel = &parcel;
    controller.animator = &animator;
    controller.rig = &rig;
    destination._aiParcelController = &controller;

    // A square 16 across reaches 8 metres from the stop, so the return point 4 metres away lies on
    // walkable ground in whichever direction it falls.
    ground.AddWalkableRectangle(at, {kStopGround, kStopGround});
    // Stored under the spawn point's own name, because BuildRouteGuidance derives the parking
    // point from that name again.
    build.destinations[pointName] = &root;
}

void BuildDestinations(GameplayBuild& build) {
    // One builder gathers the ground of the stops and is built once after the loop. With no stops
    // it holds no triangles, and nothing is built or warned about.
    NavMeshBuilder ground;
    for (const auto& [name, point] : build.spawnPoints) {
        bool restaurant = name.starts_with(kRestaurant);
        bool customer = name.starts_with(kCustomer);
        if ((restaurant || customer) && point) BuildDestination(build, name, *point, restaurant, ground);
    }
    // The city's own walkers keep whatever navmesh the scene already has.
    if (ground.triangleCount() > 0 && !Navigation::Get().loaded() && !ground.Build())
        Log::Warning("No navmesh around the stops: the people there will stand where they are");
}

// The parts a van door and a bag lid have in common. A type used here needs an `animator` field
// and an `outline` list that takes two entries.
template <class Container>
Container& AddContainer(GameObject& vehicle, const std::string& name, const Vec3& localPosition,
                        const Vec3& size) {
    GameObject& object = GameObject::Create(name, &vehicle);
    // The ray built in BuildInteractRay searches this layer, so an object left on another one
    // could not be found by it.
    object.layer = kInteractLayer;
    object.transform().SetLocalPosition(localPosition);
    BoxCollider& shape = object.AddComponent<BoxCollider>();
    shape.size = size;
    shape.isTrigger = true;
    Animator& animator = object.AddComponent<Animator>();
    Outline& inner = object.AddComponent<Outline>();
    // Two outlines sit on the same object, and this second one is set to a width of 4. The
    // container receives both, inner first.
    Outline& outer = object.AddComponent<Outline>();
    outer.outlineWidth = 4;
    Container& container = object.AddComponent<Container>();
    container.animator = &animator;
    container.outline = {&inner, &outer};
    return container;
}

void BuildContainers(GameplayBuild& build) {
    PlayerActivate_KVR* player = build.playerActivate.get();
    // Without the switching component there is no list of vehicles to fit, so the step ends here
    // and the rest of the rig is still built.
    CB_CHECK_OR_RETURN(player,
                       "Delivery rig: no control switching in the scene, so no van doors or bag lids");
    for (const Ref<GameObject>& van : player->allPlayers) {
        if (!van) continue;
        // Placed in the van's own space, so it moves with the van. The box spans -2.75 to -2.45
        // along its length, around the back end of a van that reaches 2.5 from its centre.
        VanDoor& door = AddContainer<VanDoor>(*van, "BackDoor", {0, 0.1f, -2.6f}, {1.6f, 1.8f, 0.3f});
        door.doorSource = &door.gameObject().AddComponent<AudioSource>();
        door.doorOpen = AudioClip::Get("van_door_open", 0.6f);
        door.doorClose = AudioClip::Get("van_door_close", 0.5f);
    }
    for (const Ref<GameObject>& bike : player->allBikes) {
        if (!bike) continue;
        PizzaBagLid& lid = AddContainer<PizzaBagLid>(*bike, "BagLid", {0, 0.45f, -0.6f}, {0.5f, 0.5f, 0.5f});
        lid.lidSource = &lid.gameObject().AddComponent<AudioSource>();
        lid.lidSound = AudioClip::Get("bag_lid", 0.5f);
    }
}

void BuildInteractRay(GameplayBuild& build) {
    PlayerActivate_KVR* player = build.playerActivate.get();
    // The ray lives on the rider's object, so both the switching component and its rider are
    // needed before anything is made.
    CB_CHECK_OR_RETURN(player && player->tpsPlayer,
                       "Delivery rig: no on-foot rider for the look-and-press ray");
    // The button goes on the on-foot overlay when there is one, to share its visibility; the
    // canvas is the fallback.
    GameObject& overlay = player->tpsplayerUi ? *player->tpsplayerUi : *build.hudCanvas;
    Button& action = MakeButton(overlay, "ActionButton", nullptr);
    Face(Place(action, UiAnchor::BottomRight, {-20, 20}, {110, 100}), UiColors::Gold);
    Label(action, "OPEN DOOR", 22);
    Player_InteractRayScript& ray = player->tpsPlayer->AddComponent<Player_InteractRayScript>();
    // Must name the same layer AddContainer puts the doors and lids on, hence the shared constant.
    ray.interactLayer = LayerMask::Of(kInteractLayer);
    ray.actionButton = &action;
    ray.playerCamera = player->tpsCam;
    // The ray was just added to the rider's object, so the movement controller is looked up on
    // that same object.
    ray._tpsController_Custom = player->tpsPlayer->GetComponent<TpsController_Custom>();
}

// Makes two guides: a route on the minimap along the road graph, and an arrow strip for the last
// stretch on foot.
void BuildRouteGuidance(GameplayBuild& build) {
    GameObject& route = GameObject::Create("MinimapRoute", build.root.get());
    MinimapRoute& line = route.AddComponent<MinimapRoute>();
    line.roads = build.roads;
    MinimmapRoute_Handler& handler = route.AddComponent<MinimmapRoute_Handler>();
    handler._minimapRoute = &line;
    build.minimapRoute = &handler;
    // Filled in only where still empty, so a handler set earlier by another builder is kept. The
    // level script below is treated the same way.
    if (build.playerActivate && !build.playerActivate->minimapRouteHandler)
        build.playerActivate->minimapRouteHandler = &handler;
    if (build.levelScript && !build.levelScript->_minimapHandler)
        build.levelScript->_minimapHandler = &handler;

    GameObject& strip = GameObject::Create("ArrowStrip", build.root.get());
    LineRenderer& renderer = strip.AddComponent<LineRenderer>();
    renderer.sharedMaterial = std::make_shared<Material>(Material{"arrow_strip"});
    // The strip starts switched off, so no line is drawn before an arrow is asked for.
    renderer.SetEnabled(false);
    ArrowDirectionLine& arrow = strip.AddComponent<ArrowDirectionLine>();
    DirectionalArrow_Handler& arrows = strip.AddComponent<DirectionalArrow_Handler>();
    arrows._arrowDirectionLine = &arrow;
    // From each stop's parking point to the person at the door.
    Level_Arrows deliveries{"Deliveries", {}};
    // "Customer_0" gives the pair from "Parking_Customer_0" to its stop. A stop without a parking
    // point has nowhere for the arrow to start and is left out.
    for (const auto& [name, destination] : build.destinations)
        if (GameObject* parking = ParkingOf(build, name); parking && destination)
            deliveries.allDestinaitons.push_back({parking, destination});
    arrows.AllLevelsArrows = {deliveries};
    build.arrows = &arrows;
    // Once the parcel has changed hands the walk to the door is done.
    if (build.deliverySystem && build.deliverySystem->pickupButton)
        build.deliverySystem->pickupButton->onClick.AddListener(CallOn(arrows, &DirectionalArrow_Handler::HideArrow));
}

void BuildCashFeedback(GameplayBuild& build) {
    GameManager_KVR* manager = build.gameManager.get();
    // The two halves of this function are independent: without a reward text the error is logged,
    // and the cash bar and coin burst are still built.
    if (manager && manager->levelcoins_val1) {
        GameObject& reward = manager->levelcoins_val1->gameObject();
        AudioSource& coinSound = reward.AddComponent<AudioSource>();
        coinSound.clip = AudioClip::Get("coins_counted", 1.0f);
        // The counter and its sound sit on the reward text's own object, so they share its
        // lifetime and its visibility.
        CashIncrementer& counter = reward.AddComponent<CashIncrementer>();
        counter.cashText = manager->levelcoins_val1;
        counter.coinSound = &coinSound;
        // The completion sequence sets the reward and enables it.
        counter.SetEnabled(false);
    } else {
        Log::Error("Delivery rig: the complete panel has no reward text to count up");
    }

    GameObject& hud = HudParent(build);
    // The cash in the top left corner, a coin before it. The bar's pivot is
    // its top left corner, which is where the burst's coins fly to.
    GameObject& bar = Panel(hud, "CashBar", true);
    Place(bar, UiAnchor::TopLeft, {20, -20}, {230, 56});
    Backing(bar);
    Place(MakeImage(bar, "Coin"), UiAnchor::Left, {8, 0}, {42, 42}).sprite = Sprite::Get("coin");
    // The amount is a text on the bar itself, aligned right, while the coin takes up 8 to 50 at
    // the left, so a growing number extends towards the coin.
    Text& cash = bar.AddComponent<Text>();
    cash.fontSize = 34;
    cash.alignment = Text::Align::Right;
    cash.color = {1, 0.85f, 0.3f, 1};
    // The burst starts mid-screen, from a point placed against the same corner as the bar.
    GameObject& burstPoint = Panel(hud, "CoinBurst", true);
    Place(burstPoint, UiAnchor::TopLeft, {640, -360}, {0, 0});
    CoinAnimationHandler& burst = burstPoint.AddComponent<CoinAnimationHandler>();
    // A function stands in for a prefab and makes a new coin under the given parent at each call.
    // It captures nothing, so it stays valid after this builder has returned.
    burst.coinPrefab = [](GameObject* parent) -> GameObject& {
        GameObject& coin = GameObject::Create("Coin", parent);
        coin.AddComponent<RectTransform>().sizeDelta = {40, 40};
        coin.AddComponent<Image>().sprite = Sprite::Get("coin");
        return coin;
    };
    burst.cashBarRectTransform = bar.GetComponent<RectTransform>();
    burst.cashBarText = &cash;
    build.coinBurst = &burst;
}

}  // namespace

void BuildDeliveryRig(GameplayBuild& build) {
    // Checked before anything is created, so a scene without these gets no half-built rig. The
    // steps below rely on it and use the canvas without further tests.
    CB_CHECK_OR_RETURN(build.root && build.hudCanvas, "Delivery rig: the scene has no root or no HUD canvas");
    // Kept ahead of BuildRouteGuidance, which quietly skips hooking up the arrow when the delivery
    // system is not there yet.
    build.deliverySystem = &BuildOrderCycle(build);
    BuildDestinations(build);
    BuildContainers(build);
    BuildInteractRay(build);
    BuildRouteGuidance(build);
    BuildCashFeedback(build);
}
