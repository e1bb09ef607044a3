#include "platform/services/ServiceDependencies.h"

#include <unistd.h>

#include <filesystem>

#include "platform/AppPaths.h"
#include "platform/services/HttpGet.h"
#include "platform/services/RemoteConfig.h"

namespace {
ServiceDependencies::Check& Replacement() {
    static ServiceDependencies::Check check;
    return check;
}
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableConfigAddress: return "UnavailableConfigAddress";
        case DependencyStatus::UnavailableDataFolder: return "UnavailableDataFolder";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

namespace ServiceDependencies {

DependencyCheck CheckOnThisMachine(const DependencyFacts& facts, const CancelToken&) {
    if (!facts.configAddress.empty() && !ParseHttpAddress(facts.configAddress))
        return {DependencyStatus::UnavailableConfigAddress, std::nullopt};
    std::error_code error;
    auto status = std::filesystem::status(facts.dataFolder, error);
    if (error && error != std::errc::no_such_file_or_directory)
        return {DependencyStatus::UnavailableOther, "cannot look at the data folder: " + error.message()};
    if (!std::filesystem::is_directory(status) || access(facts.dataFolder.c_str(), W_OK | X_OK) != 0)
        return {DependencyStatus::UnavailableDataFolder, std::nullopt};
    return {DependencyStatus::Available, std::nullopt};
}

void CheckAndFix(WorkOwner owner, std::function<void(DependencyCheck)> done) {
    DependencyFacts facts{RemoteConfig::Address(), AppPaths::persistentDataPath()};
    if (Check check = Replacement()) {
        OutsideWork::Get().Start<DependencyCheck>(
            owner, [facts, check](const CancelToken& token) { return check(facts, token); }, std::move(done));
        return;
    }
    // This machine's check is two looks at the file system: made here and answered next frame like
    // any outside work, so the services start at the same frame however loaded the machine is, and
    // a run with a seed plays the same every time.
    DependencyCheck check = CheckOnThisMachine(facts, CancelToken{});
    OutsideWork::Get().Post(owner, [check, done = std::move(done)] { done(check); });
}

void Use(Check check) { Replacement() = std::move(check); }

}  // namespace ServiceDependencies
