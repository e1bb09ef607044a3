// Every screen of every level, as the window draws it at the usual sizes:
// each button a player can reach lies on the screen, says what it does (a
// label or a picture) and overlaps no other reachable button. A button under
// a modal panel's backing is out of reach and left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "GameplaySceneFixture.h"
#include "app/DesktopControls.h"
#include "app/KeyCaps.h"
#include "content/AdsRig.h"
#include "content/GameContent.h"
#include "content/GameplayScene.h"
#include "content/ModalPanel.h"
#include "core/SaveData.h"
#include "delivery/DeliverySystem_Handler.h"
#include "frontend/Splash_Script.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "platform/LaunchOptions.h"
#include "platform/Scenes.h"
#include "platform/ui/Button.h"
#include "platform/view/HudLayout.h"
#include "platform/view/HudOcclusion.h"
#include "platform/view/IconShapes.h"
#include "services/FirebaseBoolManager_Kelvo.h"
#include "player/BikeControl_Handler.h"
#include "player/FuelManager.h"
#include "player/PlayerActivate_KVR.h"

namespace {
// Two wide windows of 16:9 and one of 4:3, so both the scale and the shape change. The last test
// also uses the first entry as the window its key taps go to.
const Vec2 kSizes[] = {{1280, 720}, {800, 600}, {1920, 1080}};
// In layout units: CheckScreen multiplies it by pixelsPerUnit before comparing it with rectangles.
constexpr float kKeyCapHeight = 12;

// An object counts as below itself, which lets a panel's own element or a button's own picture
// pass. A null object, or a null ancestor, gives false.
bool IsBelow(const GameObject* object, const GameObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

// Built from the object upwards, each parent put in front: "Close" becomes "Panel/Close", and so
// on to the root. The slash is left out on the first turn, and null gives an empty path.
std::string PathOf(const GameObject* object) {
    std::string path;
    for (; object; object = object->parent()) path = object->name + (path.empty() ? "" : "/") + path;
    return path;
}

// The pressable buttons no later picture covers (a picture inside the button is part of it).
std::vector<const HudElement*> Reachable(const HudLayout& layout) {
    std::vector<const HudElement*> reachable;
    const auto& elements = layout.elements;
    for (size_t i = 0; i < elements.size(); ++i) {
        const HudElement& b = elements[i];
        if (b.kind != HudElement::Kind::Button || !b.pressable) continue;
        // Only the centre decides. For a button at x 100 and 40 wide that is x 120, so a picture
        // lying over its edge alone leaves it reachable.
        const Vec2 centre{b.rect.x + b.rect.w / 2, b.rect.y + b.rect.h / 2};
        bool covered = false;
        // Elements are in drawing order, so only those after the button can lie over it. Images
        // with alpha of 0.05 or less are taken as see-through, and texts never cover.
        for (size_t j = i + 1; j < elements.size() && !covered; ++j) {
            const HudElement& over = elements[j];
            covered = over.kind == HudElement::Kind::Image && over.color.a > 0.05f && over.rect.Contains(centre) &&
                      !IsBelow(over.object.get(), b.object.get());
        }
        if (!covered) reachable.push_back(&b);
    }
    // The pointers lead into layout.elements, so the layout must outlive them and its list must
    // not change meanwhile. CheckScreen also compares them by address.
    return reachable;
}

// The panel an element belongs to: the canvas's child it stands under.
const GameObject* PanelOf(const GameObject* object) {
    // Climbs while three ancestors stand above, so it stops at the object with just two. In
    // root/canvas/panel/button the button moves up to the panel, which has only the canvas and the
    // root above it and stays. An object already that high comes back unchanged.
    while (object && object->parent() && object->parent()->parent() && object->parent()->parent()->parent())
        object = object->parent();
    return object;
}

// The panel over the play, if one shows: the last modal or loading screen drawn.
const GameObject* PanelOnTop(const HudLayout& layout) {
    // No break in the loop: a later match replaces an earlier one, so the panel drawn last wins.
    // The component must sit on the drawn element's own object, and null means that nothing covers
    // the play.
    const GameObject* top = nullptr;
    for (const HudElement& e : layout.elements)
        if (e.object && (e.object->GetComponent<ModalPanel>() || e.object->GetComponent<Splash_Script>()))
            top = e.object.get();
    return top;
}
}  // namespace

class HudScreensTest : public GameplaySceneFixture {
  public:
    // Past the opening: its cut-scene skipped, or the how-to pages read.
    void PastTheOpening() {
        // A failed ASSERT leaves only this helper, not the setup that called it. The level must be
        // loaded by now, as both instances come from it.
        Level_KVR* level = Level_KVR::instance.get();
        ASSERT_TRUE(level);
        const auto& entry = level->allLevels.at(static_cast<size_t>(Level_KVR::seletedLevelIndex));
        if (entry.haveStartCS && entry.StartCS && entry.StartCS->activeInHierarchy()) {
            ASSERT_TRUE(entry.StartCS->Find("Skip")->GetComponent<Button>()->Press());
        }
        GameManager_KVR* gm = GameManager_KVR::instance.get();
        // The bound of three keeps a panel that fails to close from looping for ever; the test
        // then goes on and the screen checks report what is left over.
        for (int page = 0; page < 3 && gm->objectivePanel_New && gm->objectivePanel_New->activeInHierarchy(); ++page)
            gm->Objective_New();
        Step();
    }

    void Ride(bool van) {
        PlayerActivate_KVR* player = PlayerActivate_KVR::instance.get();
        ASSERT_TRUE(player);
        if (van)
            player->GetinCarbtn();
        else
            player->GetinBike();
        // Gives the getting in time to finish. The waits in the setups are counted from the end of
        // this one.
        RunFor(2.2f);
    }

    // Runs every check at each of the sizes and names screen and size in each failure. The count
    // it returns is the one found at the last size.
    int CheckScreen(const std::string& screen) {
        int reachableCount = 0;
        for (const Vec2& size : kSizes) {
            HudLayout layout = HudLayout::Collect(size);
            // Comes before the checks because they read the hotkeys: the room a key cap needs, and
            // whether a key is shown on a button out of reach.
            KeyCaps::Mark(layout, nullptr);
            const std::string where =
                screen + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) + ": ";
            const HudRect window{0, 0, size.x, size.y};
            const std::vector<const HudElement*> buttons = Reachable(layout);
            reachableCount = static_cast<int>(buttons.size());
            const GameObject* onTop = PanelOnTop(layout);
            // A text is not to run into a button of its own panel (a card's countdown into its choices).
            const HudOcclusion occlusion = HudOcclusion::Of(layout);
            for (size_t t = 0; t < layout.elements.size(); ++t) {
                const HudElement& text = layout.elements[t];
                if (text.kind != HudElement::Kind::Text || text.text.empty() || occlusion.hidden[t]) continue;
                for (const HudElement* button : buttons) {
                    // Texts and buttons of different panels may cross here; only neighbours within
                    // one panel are held apart.
                    if (PanelOf(text.object.get()) != PanelOf(button->object.get())) continue;
                    // A button's key cap stands up over its top edge.
                    const float cap = button->hotkey.empty() ? 0 : kKeyCapHeight * layout.pixelsPerUnit;
                    // y grows downwards, so the cap moves the top up and adds the same to the
                    // height. At one pixel per unit a button at y 100, 40 high, becomes y 88, 52
                    // high, with its bottom still at 140.
                    const HudRect withCap{button->rect.x, button->rect.y - cap, button->rect.w, button->rect.h + cap};
                    EXPECT_TRUE(IsBelow(text.object.get(), button->object.get()) || !text.rect.Overlaps(withCap))
                        << where << "\"" << text.text << "\" meets " << PathOf(button->object.get());
                }
            }
            // Two lines of words on one spot read as neither (the objective line under the countdown).
            // Under a panel on top only its own words are read.
            std::vector<const HudElement*> texts;
            for (size_t t = 0; t < layout.elements.size(); ++t) {
                const HudElement& text = layout.elements[t];
                if (text.kind == HudElement::Kind::Text && !text.text.empty() && !occlusion.hidden[t] &&
                    (!onTop || IsBelow(text.object.get(), onTop)))
                    texts.push_back(&text);
            }
            for (size_t i = 0; i < texts.size(); ++i)
                for (size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(texts[i]->rect.Overlaps(texts[j]->rect))
                        << where << "\"" << texts[i]->text << "\" runs into \"" << texts[j]->text << "\"";
            // The address tells whether this very element is among the reachable buttons, so two
            // buttons with equal labels are not mixed up.
            for (const HudElement& e : layout.elements)
                EXPECT_TRUE(e.hotkey.empty() || std::find(buttons.begin(), buttons.end(), &e) != buttons.end())
                    << where << PathOf(e.object.get()) << " shows the key " << e.hotkey << " out of reach";
            for (size_t i = 0; i < buttons.size(); ++i) {
                const HudElement& a = *buttons[i];
                // A reachable button outside the top panel means its backing fails to cover the
                // play, and a press there would act behind the panel.
                if (onTop) {
                    EXPECT_TRUE(IsBelow(a.object.get(), onTop))
                        << where << PathOf(a.object.get()) << " stands over " << PathOf(onTop);
                }
                EXPECT_TRUE(a.rect.Inside(window)) << where << PathOf(a.object.get()) << " is off the screen";
                EXPECT_TRUE(!a.label.empty() || IconShapes::Has(a.sprite))
                    << where << PathOf(a.object.get()) << " says nothing";
                // The shorter side counts, in layout units: at 1.5 pixels per unit a button needs
                // 36 pixels both ways.
                EXPECT_GE(std::min(a.rect.w, a.rect.h), 24 * layout.pixelsPerUnit)
                    << where << PathOf(a.object.get()) << " is too small to hit";
                for (size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(a.rect.Overlaps(buttons[j]->rect))
                        << where << PathOf(a.object.get()) << " overlaps " << PathOf(buttons[j]->object.get());
            }
        }
        return reachableCount;
    }

    // The rider into the get-on zone of the motorbike the level starts with, if it has one.
    bool WalkToTheMotorbike() {
        PlayerActivate_KVR* player = PlayerActivate_KVR::instance.get();
        for (const auto& bike : player->allBikes) {
            auto* handler = bike ? bike->GetComponent<BikeControl_Handler>() : nullptr;
            // Passes over motorbikes that cannot be mounted now; the first one with a live zone is
            // used, and the result speaks for that one alone.
            if (!bike->activeInHierarchy() || !handler || !Live(handler->triggerGetin)) continue;
            // Sets the rider down in the zone instead of steering there. The short run after it
            // lets the game notice and show the get-on button, which is the answer returned.
            player->tpsPlayer->transform().SetPosition(handler->triggerGetin->transform().position());
            RunFor(0.3f);
            return Live(player->getinbikebtn);
        }
        return false;
    }
    // The facade and its pacing, as the start-up makes them, so a paced interstitial counts down.
    static void WithAds() {
        // Call this after the level is loaded and only in a test of its own, since what it makes
        // stays for the screens that follow.
        Engine::Get().BeginBuild();
        AdsRig::Create();
        GameObject::Create("Flags").AddComponent<FirebaseBoolManager_Kelvo>();
        Engine::Get().EndBuild();
    }

    // Public names for the fixture's running and stepping, for the setups, which hold only a
    // HudScreensTest reference.
    void Wait(float seconds) { RunFor(seconds); }
    void Frame() { Step(); }

    // The list of levels hangs on the level object, so a level has to be loaded to count them.
    // Level 0 stays loaded afterwards.
    int LevelCount() {
        Load(0);
        return static_cast<int>(Level_KVR::instance->allLevels.size());
    }
};

TEST_F(HudScreensTest, EveryScreenOfEveryLevelKeepsItsButtonsOnScreenApartAndLabelled) {
    using Setup = std::function<void(HudScreensTest&)>;
    struct Screen {
        const char* name;
        Setup setup;
        // False drops only the demand for at least one reachable button. Every other check in
        // CheckScreen still runs.
        bool hasButtons = true;  // a cut-scene may hide them all
    };
    // Each setup starts from a freshly loaded level and plays its whole way to the screen, so the
    // entries do not depend on their order.
    const std::vector<Screen> screens = {
        {"the opening", [](HudScreensTest&) {}},
        {"on foot", [](HudScreensTest& t) { t.PastTheOpening(); }},
        {"in the van",
         [](HudScreensTest& t) {
             t.PastTheOpening();
             t.Ride(true);
         }},
        {"an order offered in the van, the phone open",
         [](HudScreensTest& t) {
             t.PastTheOpening();
             t.Ride(true);
             t.Wait(20.5f);
             DeliverySystem_Handler::instance->ToggleMobile();
         }},
        {"on the motorbike",
         [](HudScreensTest& t) {
             t.PastTheOpening();
             t.Ride(false);
         }},
        {"an order offered on the motorbike",
         [](HudScreensTest& t) {
             t.PastTheOpening();
             t.Ride(false);
             t.Wait(20.5f);
             // Proves the offer is really up. Without it a late order would leave the plain riding
             // screen, and the checks would pass on the wrong picture.
             EXPECT_TRUE(DeliverySystem_Handler::instance->acceptButton->gameObject().activeInHierarchy());
         }},
        {"the order's cut-scene on the motorbike",
         [](HudScreensTest& t) {
             t.PastTheOpening();
             t.Ride(false);
             t.Wait(20.5f);
             DeliverySystem_Handler::instance->AcceptOrder();
             // A single frame, to catch the cut-scene while it runs. The next entry waits five
             // seconds instead and looks at the ride after it.
             t.Frame();
         },
         false},
        {"on the motorbike to the restaurant, the objective line up",
         [](HudScreensTest& t) {
             t.PastTheOpening();
             t.Ride(false);
             t.Wait(20.5f);
             DeliverySystem_Handler::instance->AcceptOrder();
             t.Wait(5);
             EXPECT_FALSE(Level_KVR::instance->task_des->text.empty());
         }},
        {"the opening, the rider walked to the motorbike", [](HudScreensTest& t) { t.WalkToTheMotorbike(); }},
        {"paused on the motorbike",
         [](HudScreensTest& t) {
             t.PastTheOpening();
             t.Ride(false);
             GameManager_KVR::instance->Pausebtn();
         }},
        {"out of fuel",
         [](HudScreensTest& t) {
             t.PastTheOpening();
             t.Ride(true);
             // A trace of fuel is left for the ride itself to burn, so the refill panel opens by
             // the game's own rule and not by a call from the test.
             FuelManager::instance->currentFuel = 0.01f;
             t.Wait(1);
             EXPECT_TRUE(FuelManager::instance->refillPanel->activeInHierarchy());
         }},
        {"the rating fallen after two declined orders",
         [](HudScreensTest& t) {
             t.PastTheOpening();
             t.Ride(true);
             DeliverySystem_Handler& orders = *DeliverySystem_Handler::instance;
             for (int declined = 0; declined < 2; ++declined) {
                 // Waits in tenths of a second until the offer shows, for at most 600 turns, or 60
                 // seconds an order, so a phone that never rings cannot hang the test.
                 for (int wait = 0; wait < 600 && !orders.declineButton->gameObject().activeInHierarchy(); ++wait)
                     t.Wait(0.1f);
                 orders.DeclineOrder();
             }
             t.Wait(1);
             EXPECT_TRUE(orders.ratingPanel->activeInHierarchy());
         }},
        {"loading the menu after Home",
         [](HudScreensTest& t) {
             t.PastTheOpening();
             t.Ride(false);
             GameManager_KVR::instance->Pausebtn();
             GameManager_KVR::instance->Homebtn();
             // One frame shows the loading screen before the menu can take its place.
             t.Frame();
             EXPECT_TRUE(GameManager_KVR::instance->loading_MM->activeInHierarchy());
         },
         false},
        {"failed",
         [](HudScreensTest& t) {
             t.PastTheOpening();
             GameManager_KVR::instance->CalltoFail();
             t.Wait(2.5f);
             EXPECT_TRUE(GameManager_KVR::instance->failPanel->activeInHierarchy());
         }},
        {"complete",
         [](HudScreensTest& t) {
             t.PastTheOpening();
             GameManager_KVR* gm = GameManager_KVR::instance.get();
             // CalltoComplete returns a routine, which has to be started to run over the following
             // frames; the eight seconds let it reach its panel.
             gm->StartRoutine(gm->CalltoComplete());
             t.Wait(8);
             EXPECT_TRUE(gm->completePanel->activeInHierarchy());
         }},
    };
    const int levels = LevelCount();
    // With no levels the loops below would check nothing and the test would pass.
    ASSERT_GE(levels, 1);
    for (int level = 0; level < levels; ++level) {
        for (const Screen& screen : screens) {
            // Loading again for every screen keeps pauses, spent fuel and open panels of one setup
            // out of the next.
            Load(level);
            screen.setup(*this);
            const std::string name = std::string(screen.name) + " of level " + std::to_string(level + 1);
            const int reachable = CheckScreen(name);
            EXPECT_TRUE(!screen.hasButtons || reachable > 0) << name << ": no button a player can reach";
        }
    }
}

// The ad facade lives through every scene load, so these screens come alone: what an ad's
// countdown or a panel covers takes no key and shows none, though a script's press would reach it.
TEST_F(HudScreensTest, AKeyPressesNoButtonAPanelCovers) {
    constexpr Vec2 kWindow{1280, 720};
    DesktopControls controls;
    // One tap is two calls: the key down with nothing held before, then nothing down with the key
    // held before. The live form is looked up each time, as the first call may change it.
    auto tap = [&](Key key) {
        InputFrame down;
        down.Set(key, true);
        controls.PressActions(down, {}, DesktopControls::FindLiveForm(), nullptr, kWindow);
        controls.PressActions({}, down, DesktopControls::FindLiveForm(), nullptr, kWindow);
    };
    Load(0);
    PlayerActivate_KVR* player = PlayerActivate_KVR::instance.get();
    ASSERT_TRUE(WalkToTheMotorbike()) << "level 1 starts with a motorbike to walk to";
    // Both must hold at once: the get-on button is live while the how-to pages lie over it.
    // Otherwise F would do nothing for want of a button and the check would prove little.
    ASSERT_TRUE(Live(GameManager_KVR::instance->objectivePanel_New));
    tap(Key::F);
    Wait(0.5f);
    EXPECT_FALSE(Live(player->bike_Cam)) << "F got on the motorbike under the how-to pages";
    PastTheOpening();
    // The same key at the same spot now has to work, which shows that the pages alone held it back
    // before.
    tap(Key::F);
    Wait(0.5f);
    EXPECT_TRUE(Live(player->bike_Cam)) << "with the pages closed, F gets on";

    Load(0);
    PastTheOpening();
    Ride(false);
    // Made before the pause, so that pausing finds the ads there and starts the countdown the next
    // line asks for.
    WithAds();
    GameManager_KVR::instance->Pausebtn();
    ASSERT_TRUE(Live(GameObject::FindByPath("AdsController/TimerPanel")));
    CheckScreen("paused on the motorbike, an ad counting down over the pause panel");
    for (Key key : {Key::Enter, Key::Escape}) {
        tap(key);
        EXPECT_TRUE(Live(GameManager_KVR::instance->pausePanel))
            << ControlMap::KeyCap(key) << " resumed from under the ad's countdown";
    }
}

// Out of fuel with too little cash, PAY CASH's answer is the panel on top at once, and its
// OK takes Enter; the refill panel is there again behind it, nothing paid.
TEST_F(HudScreensTest, NotEnoughCashShowsOverTheRefillPanelAndTakesTheKey) {
    DesktopControls controls;
    auto tap = [&](Key key) {
        InputFrame down;
        down.Set(key, true);
        controls.PressActions(down, {}, DesktopControls::FindLiveForm(), nullptr, kSizes[0]);
        controls.PressActions({}, down, DesktopControls::FindLiveForm(), nullptr, kSizes[0]);
    };
    Load(0);
    PastTheOpening();
    Ride(false);
    SaveData::Instance->coins = 1500;
    FuelManager::instance->currentFuel = 0.01f;
    Wait(1);
    // Plain pointers into the loaded level, good until the next Load; this test loads just once.
    GameObject* refill = FuelManager::instance->refillPanel.get();
    GameObject* notice = GameManager_KVR::instance->InsufficientPanel.get();
    ASSERT_TRUE(Live(refill));
    tap(Key::Enter);
    Frame();
    ASSERT_TRUE(Live(notice)) << "Enter pressed no PAY CASH";
    for (const Vec2& size : kSizes) {
        const HudLayout layout = HudLayout::Collect(size);
        EXPECT_EQ(PanelOnTop(layout), notice) << "at " << size.x << "x" << size.y;
        // The layout's own list of reachable buttons, not the helper above, so the notice is
        // checked against both.
        const auto reachable = layout.ReachableButtons();
        // An ASSERT, since the next line takes the first entry and needs it to exist.
        ASSERT_EQ(reachable.size(), 1u) << "at " << size.x << "x" << size.y;
        EXPECT_EQ(PathOf(reachable[0]->object.get()), PathOf(notice->Find("Close")));
    }
    CheckScreen("not enough cash for fuel");
    tap(Key::Enter);
    Frame();
    EXPECT_FALSE(Live(notice)) << "Enter did not close the notice";
    EXPECT_TRUE(Live(refill));
    // The same 1500 set at the start: neither the refused payment nor closing the notice took any.
    EXPECT_FLOAT_EQ(SaveData::Instance->coins, 1500);
}
