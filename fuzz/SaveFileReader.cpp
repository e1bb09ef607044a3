// The save file's reader: any text either fills a record, or is refused and
// leaves the record as it was. A filled record writes a text that reads back
// into the same text, or an untouched file would fail its digest at the next start.
#include <string>

#include "core/SaveData.h"
#include "core/SaveDataJson.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzGame::Prepare();
    const std::string fresh = SaveDataJson::Write(SaveData());
    SaveData record;
    std::string problem;
    if (!SaveDataJson::Overwrite(record, FuzzGame::Text(data, size), problem)) {
        FuzzGame::Check(!problem.empty(), "a refused save file says why");
        FuzzGame::Check(SaveDataJson::Write(record) == fresh, "a refused save file leaves the record alone");
        return 0;
    }
    const std::string written = SaveDataJson::Write(record);
    SaveData again;
    FuzzGame::Check(SaveDataJson::Overwrite(again, written, problem), "a written save file reads back");
    FuzzGame::Check(SaveDataJson::Write(again) == written,
                    "a save file read and written again is the same text");
    return 0;
}
