// The scenario-script parser: any text is a list of steps or a list of errors,
// never both, and every step points at a line the text has.
#include <algorithm>

#include "platform/ScenarioScript.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzGame::Prepare();
    std::string_view text = FuzzGame::Text(data, size);
    ScenarioScript script = ScenarioScript::Parse(text, "fuzz");
    FuzzGame::Check(script.errors.empty() || script.steps.empty(), "a refused script has no steps");
    const long lines = std::count(text.begin(), text.end(), '\n') + 1;
    for (const auto& step : script.steps)
        FuzzGame::Check(step.line >= 1 && step.line <= lines, "a step's line is a line of the script");
    return 0;
}
