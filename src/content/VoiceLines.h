// The spoken lines: the story voice-overs, each level's objective and the
// delivery thanks. The build speaks them into WAV files (with espeak-ng, when
// the build machine has it); a line whose file is missing or damaged gets a
// short chime of its own instead, with a log line saying so.
#pragma once

#include <string>

#include "platform/audio/Sound.h"

namespace VoiceLines {
bool IsVoiceLine(const std::string& clipName);
// From the build's voice folder; the chime when the file cannot be used.
SoundPtr Load(const std::string& clipName);
// Where Load looks; tests point it at their own folder.
void SetFolder(const std::string& folder);
const std::string& folder();
// A three-note chime that differs from line to line.
SoundPtr Chime(const std::string& clipName);
}  // namespace VoiceLines
