/*
 * Finds the data and content folders on first use and keeps each in a static string, where empty
 * means not chosen yet. A folder given through a setter fills the same string, so the environment
 * is no longer asked.
 */
#include "platform/AppPaths.h"

#include <cstdlib>
#include <filesystem>

#include "platform/Log.h"

#ifndef CITYBITE_CONTENT_DIR
#define CITYBITE_CONTENT_DIR "data"
#endif

namespace {
std::string& Folder() {
    static std::string folder;
    return folder;
}
std::string& Content() {
    static std::string folder;
    return folder;
}

std::string DefaultFolder() {
    // A variable that is set but empty counts as unset and the next choice is tried.
    if (const char* env = std::getenv("CITYBITE_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/citybite";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/citybite";
    return ".citybite";
}

void Ensure(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A failure is only logged; the path is still handed out.
    if (ec) Log::Error("Could not create data folder " + folder + ": " + ec.message());
}
}  // namespace

const std::string& AppPaths::persistentDataPath() {
    if (Folder().empty()) {
        Folder() = DefaultFolder();
        Ensure(Folder());
    }
    return Folder();
}

void AppPaths::SetDataFolder(const std::string& folder) {
    Folder() = folder;
    Ensure(folder);
}

// The next persistentDataPath() call reads the environment again; the content folder is untouched.
void AppPaths::ResetToDefault() { Folder().clear(); }

std::string AppPaths::InDataFolder(const std::string& file) {
    // An absolute `file` replaces the data folder instead of being joined to it.
    return (std::filesystem::path(persistentDataPath()) / file).string();
}

const std::string& AppPaths::contentPath() {
    if (Content().empty()) {
        const char* env = std::getenv("CITYBITE_CONTENT_DIR");
        Content() = env && *env ? env : CITYBITE_CONTENT_DIR;
    }
    return Content();
}

void AppPaths::SetContentFolder(const std::string& folder) { Content() = folder; }
