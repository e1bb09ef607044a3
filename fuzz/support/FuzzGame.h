// What the fuzz targets share: a quiet log, a private data folder, a check
// that stops the run loudly, and loading the gameplay scene with one content
// file replaced by the fuzzer's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace FuzzGame {
// Once per process: the log stays off the terminal and the data folder is a
// fresh temporary one, so no run touches a real save.
void Prepare();
// Aborts with `what` when `holds` is false: libFuzzer keeps the input as a crash.
void Check(bool holds, const char* what);
std::string_view Text(const uint8_t* data, size_t size);
// Builds `scene` from the shipped content with `fileName` holding these bytes
// instead, and plays a few frames of it.
void PlayContentFile(const std::string& fileName, const std::string& scene, const uint8_t* data, size_t size);
}  // namespace FuzzGame
