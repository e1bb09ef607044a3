// Whole-file writes that survive a crash: the new text goes to a temporary file
// beside the target, is synced, renamed over the target, and the folder synced.
// Either the old or the new file is there afterwards, never a torn one.
#pragma once

#include <optional>
#include <string>

namespace AtomicFile {
struct WriteResult {
    // The new text is in place of the old file.
    bool replaced = false;
    // ... and on the disk: false when the folder could not be synced after the
    // rename, so a power cut may still bring the old file back.
    bool durable = false;
    explicit operator bool() const { return replaced; }
};

// Not replaced (with an error line) when any step before the rename fails; the
// old file is then intact. Not durable (with a warning) when a step after it fails.
WriteResult Write(const std::string& path, const std::string& text);
// The whole file, or nothing when it cannot be read.
std::optional<std::string> Read(const std::string& path);
bool Exists(const std::string& path);
bool Remove(const std::string& path);
}  // namespace AtomicFile
