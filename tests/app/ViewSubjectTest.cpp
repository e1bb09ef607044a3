#include <gtest/gtest.h>

#include "../content/GameplaySceneFixture.h"
#include "app/DesktopControls.h"
#include "player/PlayerActivate_KVR.h"

namespace {
class ViewSubjectTest : public GameplaySceneFixture {
  protected:
    const GameObject* Watched() { return DesktopControls::ViewSubject(DesktopControls::FindLiveForm()); }
};

// Climbing on, the rider is put away two seconds before the motorbike is the
// player's form: the view stays on the motorbike instead of falling back to
// whatever camera was left somewhere else in the city.
TEST_F(ViewSubjectTest, TheViewStaysOnTheMotorbikeWhileTheRiderClimbsOn) {
    Play(0);
    PlayerActivate_KVR& player = *PlayerActivate_KVR::instance;
    const GameObject* bike = player.CurrentbikePlayer.get();
    ASSERT_TRUE(bike);
    EXPECT_EQ(Watched(), player.tpsPlayer.get()) << "on foot, the rider";
    player.StartRoutine(player.ChangeControl_Tps_Bike());
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        ASSERT_EQ(Watched(), bike) << "frame " << frame << " of climbing on";
    }
    for (int frame = 0; frame < 120; ++frame) Step();
    EXPECT_EQ(DesktopControls::FindLiveForm().object, bike);
    EXPECT_EQ(Watched(), bike) << "riding it";
}
}  // namespace
