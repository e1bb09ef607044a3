// Whole-file writes that survive a crash: the new text goes to a temporary file
// beside the target, is synced, renamed over the target, and the folder synced.
// Either the old or the new file is there afterwards, never a torn one.
#pragma once

#include <optional>
#include <string>

namespace AtomicFile {
// False (with an error line) when any step fails; the old file is then intact.
bool Write(const std::string& path, const std::string& text);
// The whole file, or nothing when it cannot be read.
std::optional<std::string> Read(const std::string& path);
bool Exists(const std::string& path);
bool Remove(const std::string& path);
}  // namespace AtomicFile
