#include "platform/desktop/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/Log.h"
#include "platform/audio/CaptureRing.h"
#include "platform/audio/VoiceMixer.h"
#include "platform/audio/WavFile.h"

namespace {
constexpr int kRate = VoiceMixer::kDefaultRate;
// About 21 ms a block: short enough that a horn answers the key, long enough not to starve.
constexpr Uint16 kBlockFrames = 1024;
// The game thread drains the capture every frame; seconds of slack cover a slow one.
constexpr size_t kCaptureRingFrames = 4 * kRate;
constexpr size_t kDrainFrames = 4096;
// A slow frame (a loaded machine) still counts in full; a stall of minutes (a debugger) does not.
constexpr float kLongestPump = 5.0f;

bool SilentDriver(std::string_view driver) { return driver == "dummy"; }
}  // namespace

struct AudioDevice::Impl {
    VoiceMixer mixer{kRate};
    SDL_AudioDeviceID device = 0;
    bool audioInit = false;
    CaptureRing ring{kCaptureRingFrames};
    WavWriter capture;
    bool capturing = false;  // read by the audio thread only after the device opened
    bool started = false;
    std::vector<float> block;
    double pumpedFrames = 0;  // the silent path's fraction of a frame carried over

    static void Callback(void* self, Uint8* stream, int bytes) {
        auto* impl = static_cast<Impl*>(self);
        const int frames = bytes / static_cast<int>(2 * sizeof(float));
        auto* out = reinterpret_cast<float*>(stream);
        impl->mixer.Render(out, frames);
        if (impl->capturing) impl->ring.Push(out, static_cast<size_t>(frames));
    }

    void Drain() {
        block.resize(2 * kDrainFrames);
        for (size_t got; (got = ring.Pop(block.data(), kDrainFrames)) > 0;) capture.Write(block.data(), got);
    }

    // No device: the mixer runs here, as far as real time went, for the capture alone.
    void Pump(float seconds) {
        if (!capturing) return;
        pumpedFrames += std::clamp(seconds, 0.0f, kLongestPump) * kRate;
        size_t frames = static_cast<size_t>(pumpedFrames);
        pumpedFrames -= static_cast<double>(frames);
        block.resize(2 * kDrainFrames);
        while (frames > 0) {
            const size_t now = std::min(frames, kDrainFrames);
            mixer.Render(block.data(), static_cast<int>(now));
            capture.Write(block.data(), now);
            frames -= now;
        }
    }

    void OpenOutput() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Info(std::string("Sound: no sound device (") + SDL_GetError() + "), playing on silently");
            return;
        }
        audioInit = true;
        const char* driver = SDL_GetCurrentAudioDriver();
        if (driver && SilentDriver(driver)) {
            Log::Info(std::string("Sound: no sound device (the '") + driver + "' driver), playing on silently");
            return;
        }
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kBlockFrames;
        want.callback = &Impl::Callback;
        want.userdata = this;
        // No changes allowed: SDL converts to what the hardware takes, so the mixer always runs at kRate.
        SDL_AudioSpec have{};
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device == 0) {
            Log::Info(std::string("Sound: no sound device (") + SDL_GetError() + "), playing on silently");
            return;
        }
        Log::Info(std::string("Sound: playing through the '") + (driver ? driver : "default") + "' driver");
    }
};

AudioDevice::AudioDevice() : impl_(std::make_unique<Impl>()) {}

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(const std::optional<std::string>& capturePath) {
    bool ok = true;
    if (capturePath) {
        impl_->capturing = impl_->capture.Open(*capturePath, kRate);
        if (!impl_->capturing) {
            Log::Error("Sound: cannot write the capture '" + *capturePath + "'");
            ok = false;
        }
    }
    impl_->OpenOutput();
    return ok;
}

bool AudioDevice::hasDevice() const { return impl_->device != 0; }

void AudioDevice::Update(std::vector<MixVoice>& voices, float realSeconds) {
    impl_->mixer.Submit(voices);
    if (hasDevice()) {
        // The device waits for the first frame: the scene's load before it drains nothing, and on a
        // slow machine would fill the capture's slack with silence and lose what follows.
        if (!impl_->started) {
            impl_->started = true;
            SDL_PauseAudioDevice(impl_->device, 0);
        }
        if (impl_->capturing) impl_->Drain();
    } else {
        impl_->Pump(realSeconds);
    }
}

void AudioDevice::SetPaused(bool paused) {
    if (hasDevice() && impl_->started) SDL_PauseAudioDevice(impl_->device, paused ? 1 : 0);
}

bool AudioDevice::Close() {
    if (impl_->device != 0) {
        SDL_CloseAudioDevice(impl_->device);
        impl_->device = 0;
    }
    if (impl_->audioInit) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        impl_->audioInit = false;
    }
    if (!impl_->capturing) return true;
    impl_->Drain();
    impl_->capturing = false;
    bool ok = impl_->capture.Close();
    if (impl_->ring.dropped() > 0) {
        Log::Warning("Sound: the capture misses " + std::to_string(impl_->ring.dropped()) +
                     " frames the game did not write out in time");
        ok = false;
    }
    if (!ok) Log::Error("Sound: the capture could not be written whole");
    return ok;
}
