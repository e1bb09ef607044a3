#include <gtest/gtest.h>

#include <filesystem>

#include "ChildProcess.h"
#include "GameTest.h"
#include "OfflineEar.h"
#include "app/DesktopApp.h"
#include "app/HeadlessApp.h"
#include "platform/audio/WavFile.h"

namespace {
// A window run with SDL's dummy audio driver, as on a machine without a sound
// card: one line says there is no device, the game plays on, and the capture
// still holds what the mixer made of the run.
class DesktopAudioCaptureTest : public GameTest {
  protected:
    int Run(const std::string& capture, ChildProcess*& out) {
        child_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{ChildProcess::CitybitePath(), "--window", "--scene", "Gameplay", "--seconds",
                                     "3", "--audio-capture", capture, "--data-dir", dataDir + "/game", "--seed", "7"},
            dataDir, std::vector<std::string>{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                              "ASAN_OPTIONS=detect_leaks=0"});
        out = child_.get();
        return child_->started() ? child_->Wait(180) : -1;
    }
    std::unique_ptr<ChildProcess> child_;
};

TEST_F(DesktopAudioCaptureTest, ACaptureHoldsTheRunsSoundWithoutASoundDevice) {
    const std::string capture = dataDir + "/run.wav";
    ChildProcess* child = nullptr;
    const int code = Run(capture, child);
    if (code == kExitNoDisplay) GTEST_SKIP() << "no GL context can be made here: " << child->Stderr();
    ASSERT_EQ(code, kExitOk) << child->Stderr();

    const std::string said = child->Stderr();
    const std::string noDevice = "Sound: no sound device (the 'dummy' driver), playing on silently";
    ASSERT_NE(said.find(noDevice), std::string::npos) << said;
    EXPECT_EQ(said.find(noDevice), said.rfind(noDevice)) << "said once";

    std::string error;
    std::optional<Sound> heard = WavFile::Read(capture, error);
    ASSERT_TRUE(heard) << error;
    EXPECT_EQ(heard->sampleRate, 48000);
    // Without a device the mixer is run for exactly the real time the frames took: the three seconds
    // of the run and at most the last frame more.
    EXPECT_GT(heard->seconds(), 2.95f);
    EXPECT_LT(heard->seconds(), 4.0f);
    EXPECT_GT(Measure::Rms(heard->samples), 0.01f) << "the gameplay scene's music is in it";
    EXPECT_LE(Measure::Peak(heard->samples), 1.0f);
}

TEST_F(DesktopAudioCaptureTest, ACaptureThatCannotBeWrittenFailsTheRunButNotThePlay) {
    ChildProcess* child = nullptr;
    const int code = Run(dataDir + "/no/such/folder/run.wav", child);
    if (code == kExitNoDisplay) GTEST_SKIP() << "no GL context can be made here: " << child->Stderr();
    EXPECT_EQ(code, kExitFailed) << child->Stderr();
    EXPECT_NE(child->Stderr().find("Sound: cannot write the capture"), std::string::npos) << child->Stderr();
    EXPECT_NE(child->Stderr().find("frames in the window"), std::string::npos) << "the game still ran";
}
}  // namespace
