/*
 * Runs fuzz inputs inside a game set up for them alone. Folder work happens once per process,
 * behind function-local statics, while PlayContentFile rebuilds the engine, registries and game
 * state for each input. The content copy outlives an input, so a replaced file stays as it is
 * until a later call writes it again. Check ends in abort, which skips the exit handler and leaves
 * the temporary folders on disk.
 */
#include "FuzzGame.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "content/AdsRig.h"
#include "content/GameContent.h"
#include "core/GameStatics.h"
#include "core/SaveData.h"
#include "platform/AppPaths.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/SettingsStore.h"
#include "platform/Templates.h"
#include "services/RemoteServices.h"

namespace fs = std::filesystem;

namespace {
// The run's temporary folders, removed when it exits.
std::vector<fs::path>& TempFolders() {
    static std::vector<fs::path> folders;
    return folders;
}

void RemoveTempFolders() {
    // The error code overload keeps a failed removal from throwing during exit, and the loop goes
    // on to the next folder.
    std::error_code ec;
    for (const auto& folder : TempFolders()) fs::remove_all(folder, ec);
}

fs::path MakeTempFolder(const std::string& what) {
    fs::path folder =
        fs::temp_directory_path() / ("citybite-fuzz-" + what + "-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Asking for the list first constructs it before the handler is registered, so at exit the
    // handler runs before the list is destroyed.
    if (TempFolders().empty()) std::atexit(RemoveTempFolders);
    TempFolders().push_back(folder);
    return folder;
}

// A copy of the shipped content, in which one file at a time is replaced.
const fs::path& ContentCopy() {
    static const fs::path folder = [] {
        fs::path copy = MakeTempFolder("content");
        for (const auto& entry : fs::directory_iterator(CITYBITE_SHIPPED_CONTENT))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), copy / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
        AppPaths::SetContentFolder(copy.string());
        return copy;
    }();
    return folder;
}
}  // namespace

namespace FuzzGame {

void Prepare() {
    static const bool prepared = [] {
        Log::SetEcho(false);
        AppPaths::SetDataFolder(MakeTempFolder("data").string());
        return true;
    }();
    (void)prepared;
    // Outside the once-only part, so the captured log does not pile up from input to input.
    Log::ClearCapture();
}

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

void PlayContentFile(const std::string& fileName, const std::string& scene, const uint8_t* data,
                     size_t size) {
    Prepare();
    const fs::path& content = ContentCopy();
    {
        // Truncating stops a short input from keeping the tail of a longer one; the block's end
        // closes the file before the scene is built.
        std::ofstream out(content / fileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Engine::Reset();
    Scenes::ResetRegistry();
    Templates::ResetRegistry();
    ResetGameStatics();
    SettingsStore::Unload();
    SaveData::Instance = std::make_unique<SaveData>();
    // Must follow the registry resets above, which would otherwise wipe what it registers.
    RegisterGameContent();
    // As at boot: the objects that live for the whole run come before the first scene.
    RemoteServices::Create();
    AdsRig::Create();
    Check(Scenes::LoadImmediately(scene), "the scene is registered");
    for (int frame = 0; frame < 3; ++frame) Engine::Get().Step(1.0f / 60.0f);
    Engine::Reset();
    ResetGameStatics();
}

}  // namespace FuzzGame
