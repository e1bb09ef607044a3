// The country look-up's answer: any body gives a code of two capital letters
// or nothing, never something else that would reach the ad requests.
#include "ads/CountryCode.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzGame::Prepare();
    const std::string code = CountryCode(std::string(FuzzGame::Text(data, size)));
    FuzzGame::Check(code.empty() || (code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' &&
                                     code[1] <= 'Z'),
                    "a country code is two capital letters");
    return 0;
}
