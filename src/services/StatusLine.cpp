/*
 * Writes status text to the log; DebugMode is read anew on each call.
 */
#include "services/StatusLine.h"

#include "ads/AdsController.h"
#include "platform/Log.h"

void PrintServiceStatus(std::string_view text) {
    const AdsController* ads = AdsController::Instance.get();
    if (ads && ads->DebugMode) Log::Info(text);
}
