// The start-up both loops share: the data folder and its log, Ctrl-C handling,
// the random seed, the content, the boot step and the first scene.
#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/ScenarioRunner.h"

namespace GameStart {
// Points the data folder where the options say and opens citybite.log there.
// False, with a message on stderr, when no folder can be there (a file stands
// in the way): nothing could ever be saved, so the game must not start.
bool OpenDataFolder(const CommandLine& options);
// After this, Ctrl-C, a kill or a closed terminal only raise a flag, so the
// loop can end at a frame boundary and the quit still saves.
void CatchInterrupts();
bool interrupted();
// Seeds, registers the content, boots and asks for the first scene: the one
// named in the options, otherwise build position 0 (the autopilot too starts
// there and plays through the menus). False, with an error line, when the
// named scene does not exist.
bool Boot(const CommandLine& options, const std::string& where);
// The runner of the scenario the options name, or none when they name none.
// False, with every bad line logged, when the script cannot be run.
bool LoadScript(const CommandLine& options, std::unique_ptr<ScenarioRunner>& runner);
}  // namespace GameStart
