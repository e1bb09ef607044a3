// The remote configuration service's answer: any body is refused whole with a
// reason, or gives at most the allowed number of values, each under a key.
#include <map>
#include <string>
#include <vector>

#include "platform/services/RemoteConfig.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzGame::Prepare();
    std::vector<std::string> warnings;
    std::string refusal;
    auto values = ParseConfigValues(std::string(FuzzGame::Text(data, size)), warnings, refusal);
    if (!values) {
        FuzzGame::Check(!refusal.empty(), "a refused answer says why");
        return 0;
    }
    FuzzGame::Check(values->size() <= RemoteConfig::kMaxKeys, "no more values than keys allowed");
    for (const auto& [key, value] : *values) FuzzGame::Check(!key.empty(), "every value has a key");
    return 0;
}
