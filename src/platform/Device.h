// What the game asks of the device: memory sizes, network reachability, the
// screen-sleep setting, opening a web address, quitting.
#pragma once

#include <string>
#include <vector>

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };
enum class SleepTimeout { SystemSetting, NeverSleep };

class Device {
public:
    // Megabytes, or -1 when the machine does not say.
    static int systemMemoryMB();
    static int graphicsMemoryMB();
    // Tests play a small or a large device; a negative value ends the override.
    static void SetSystemMemoryOverride(int megabytes);
    static void SetGraphicsMemoryOverride(int megabytes);
    static NetworkReachability internetReachability();
    // Tests and scenario scripts choose the answer; until then it is read
    // from the machine's network interfaces.
    static void SetNetworkReachable(bool reachable);
    static void ClearNetworkOverride();

    static SleepTimeout sleepTimeout();
    static void SetSleepTimeout(SleepTimeout timeout);

    // Hands an https address to the desktop's opener as one argument (no
    // shell involved). Anything else is refused with an error line.
    static bool OpenURL(const std::string& url);
    // Headless runs record the addresses instead of starting a program.
    static void SetUrlOpenerEnabled(bool enabled);
    static const std::vector<std::string>& openedUrls();

    static void Quit();
    static void Reset();
};
