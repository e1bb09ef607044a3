/*
 * Finds the sound for a spoken line by its clip name: first a WAV file in the voice folder, and if
 * that cannot be read, a chime computed from the name.
 */
#include "content/VoiceLines.h"

#include <functional>
#include <optional>

#include "platform/Log.h"
#include "platform/audio/Synth.h"
#include "platform/audio/WavFile.h"

#ifndef CITYBITE_VOICE_DIR
#define CITYBITE_VOICE_DIR "voice"
#endif

namespace {
// A local static, so the folder is set up on first use, even if that happens during start-up of
// other globals.
std::string& Folder() {
    static std::string folder = CITYBITE_VOICE_DIR;
    return folder;
}

bool NumberedAfter(const std::string& name, const std::string& prefix) {
    // A bare prefix is refused: at least one digit must follow, and nothing but digits.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    return name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}
}  // namespace

bool VoiceLines::IsVoiceLine(const std::string& clipName) {
    return clipName == "delivered" || NumberedAfter(clipName, "voice_over_") || NumberedAfter(clipName, "objective_");
}

void VoiceLines::SetFolder(const std::string& folder) { Folder() = folder; }
const std::string& VoiceLines::folder() { return Folder(); }

SoundPtr VoiceLines::Load(const std::string& clipName) {
    const std::string path = Folder() + "/" + clipName + ".wav";
    std::string error;
    std::optional<Sound> spoken = WavFile::Read(path, error);
    if (spoken) return std::make_shared<Sound>(std::move(*spoken));
    Log::Info("Voice line '" + clipName + "': " + path + " " + error + ", a chime plays instead");
    return Chime(clipName);
}

SoundPtr VoiceLines::Chime(const std::string& clipName) {
    using namespace Synth;
    // A pentatonic scale, so any three notes drawn from it sound like a signal, not a mistake.
    const float scale[] = {72, 74, 76, 79, 81, 84, 86, 88};
    // The hash is read as base-8 digits, lowest first. A value of 83 gives 3, 2, 1 and so the
    // notes 79, 76, 74.
    size_t pick = std::hash<std::string>{}(clipName);
    Samples out = Silence(1.2f);
    for (int i = 0; i < 3; ++i) {
        const float note = scale[pick % 8];
        pick /= 8;
        Samples tone = Tone(NoteHz(note), 0.6f);
        // Adds the octave above at a quarter of the strength.
        MixAt(tone, Tone(NoteHz(note + 12), 0.6f), 0, 0.25f);
        Strike(tone, 0.005f, 0.12f);
        // Starts at 0, 0.18 and 0.36 seconds; the last tone ends at 0.96, inside the 1.2 seconds
        // of silence.
        MixAt(out, tone, 0.18f * i);
    }
    Normalize(out, 0.5f);
    return Finish(std::move(out));
}
