/*
 * Holds the run's one options object, built on first use.
 */
#include "platform/LaunchOptions.h"

LaunchOptions& LaunchOptions::Current() {
    static LaunchOptions options;
    return options;
}

void LaunchOptions::Reset() { Current() = LaunchOptions{}; }
