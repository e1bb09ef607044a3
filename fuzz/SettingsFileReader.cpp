// The settings file's reader: any text is either a set of values or refused,
// and the file written from those values reads back whole, to the same text.
#include "platform/SettingsFile.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzGame::Prepare();
    auto contents = SettingsFile::Read(FuzzGame::Text(data, size));
    if (!contents) return 0;
    const std::string written = SettingsFile::Write(contents->values);
    auto again = SettingsFile::Read(written);
    FuzzGame::Check(again.has_value(), "a written settings file reads back");
    FuzzGame::Check(again->droppedKeys.empty(), "a written settings file has no value to leave out");
    FuzzGame::Check(again->values.size() == contents->values.size(), "every value written reads back");
    FuzzGame::Check(SettingsFile::Write(again->values) == written,
                    "a settings file written twice is the same text");
    return 0;
}
