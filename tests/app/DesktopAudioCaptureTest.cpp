#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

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
    int Run(const std::string& capture, ChildProcess*& out, std::vector<std::string> audio = {"SDL_AUDIODRIVER=dummy"}) {
        audio.push_back("SDL_VIDEODRIVER=offscreen");
        // SDL keeps its driver state until the process ends; it is not ours to find.
        audio.push_back("ASAN_OPTIONS=detect_leaks=0");
        child_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{ChildProcess::CitybitePath(), "--window", "--scene", "Gameplay", "--seconds",
                                     "3", "--audio-capture", capture, "--data-dir", dataDir + "/game", "--seed", "7"},
            dataDir, audio);
        out = child_.get();
        const auto started = std::chrono::steady_clock::now();
        const int code = child_->started() ? child_->Wait(180) : -1;
        lifetime_ = std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
        return code;
    }
    std::unique_ptr<ChildProcess> child_;
    float lifetime_ = 0;  // seconds the run took from start to exit, as the test saw it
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
    // of the run, and never more than the process lived (a loaded machine makes frames long).
    EXPECT_GT(heard->seconds(), 2.95f);
    EXPECT_LT(heard->seconds(), lifetime_);
    EXPECT_GT(Measure::Rms(heard->samples), 0.01f) << "the gameplay scene's music is in it";
    EXPECT_LE(Measure::Peak(heard->samples), 1.0f);
}

// SDL's disk driver is a device that writes what it is sent to a file, at the pace of real time,
// from SDL's own audio thread: the capture must hold the very same frames.
TEST_F(DesktopAudioCaptureTest, ACaptureHoldsExactlyWhatTheDeviceWasSent) {
    const std::string capture = dataDir + "/run.wav";
    const std::string sent = dataDir + "/sent.raw";
    ChildProcess* child = nullptr;
    const int code = Run(capture, child, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + sent});
    if (code == kExitNoDisplay) GTEST_SKIP() << "no GL context can be made here: " << child->Stderr();
    ASSERT_EQ(code, kExitOk) << child->Stderr();
    EXPECT_NE(child->Stderr().find("Sound: playing through the 'disk' driver"), std::string::npos) << child->Stderr();

    std::ifstream raw(sent, std::ios::binary);
    std::vector<float> device;
    raw.seekg(0, std::ios::end);
    const size_t bytes = static_cast<size_t>(raw.tellg());
    raw.seekg(0);
    device.resize(bytes / sizeof(float));
    raw.read(reinterpret_cast<char*>(device.data()), static_cast<std::streamsize>(device.size() * sizeof(float)));
    ASSERT_GT(device.size(), 2u * 48000) << "over a second of sound sent";

    std::string error;
    std::optional<Sound> heard = WavFile::Read(capture, error);
    ASSERT_TRUE(heard) << error;
    // Until the device is started, SDL itself may send it blocks of silence that never came from the mixer.
    const size_t deviceFrames = device.size() / 2;
    ASSERT_GE(deviceFrames, heard->samples.size());
    const size_t before = deviceFrames - heard->samples.size();
    EXPECT_EQ(before % 1024, 0u) << "only whole blocks of SDL's own";
    EXPECT_TRUE(std::all_of(device.begin(), device.begin() + static_cast<std::ptrdiff_t>(2 * before),
                            [](float sample) { return sample == 0; }));
    float largest = 0;
    for (size_t i = 0; i < heard->samples.size(); ++i) {
        const size_t at = 2 * (before + i);
        largest = std::max(largest, std::abs(heard->samples[i] - (device[at] + device[at + 1]) / 2));
    }
    EXPECT_LT(largest, 1.0f / 8000) << "the capture differs from what was sent by more than its rounding";
    EXPECT_GT(Measure::Rms(heard->samples), 0.01f);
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
