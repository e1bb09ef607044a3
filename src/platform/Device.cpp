/*
 * Answers device questions from one static state, where an override wins over what the system
 * reports. Memory comes from sysconf and a kernel file, reachability from the network interfaces.
 * OpenURL checks and records an address before it may start a program.
 */
#include "platform/Device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/Engine.h"
#include "platform/Log.h"

extern char** environ;

namespace {
struct DeviceState {
    // Optional, so that a forced false or 0 differs from no override at all.
    std::optional<bool> networkOverride;
    std::optional<int> systemMemoryOverride;
    std::optional<int> graphicsMemoryOverride;
    SleepTimeout sleep = SleepTimeout::SystemSetting;
    bool openerEnabled = false;
    std::vector<std::string> opened;
};
DeviceState& State() {
    static DeviceState state;
    return state;
}

bool AnyInterfaceUp() {
    ifaddrs* list = nullptr;
    // A failed query counts as no network.
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    // Needs an interface that is up, running and not loopback; this shows a link, not that the
    // internet answers.
    for (ifaddrs* i = list; i; i = i->ifa_next)
        if ((i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK)) up = true;
    freeifaddrs(list);
    return up;
}

// Only secure web pages: the store and policy pages the game links to are
// all https, and anything else handed to the desktop's opener could start
// some other program.
bool IsWebAddress(const std::string& url) {
    // The prefix must stand at the start, and a length of 8 is the bare prefix with no host.
    if (url.rfind("https://", 0) != 0 || url.size() == 8) return false;
    // Spaces and control characters are refused; the unsigned cast lets bytes from 0x80 up pass
    // where char is signed.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f) return false;
    return true;
}

// The kernel tells the video memory of some cards only; a card without the
// file (or a machine without a card) is unknown, not small.
int VideoMemoryFromKernel() {
    std::ifstream file("/sys/class/drm/card0/device/mem_info_vram_total");
    long long bytes = 0;
    // A missing file makes the read fail, which also gives -1.
    if (!(file >> bytes) || bytes <= 0) return -1;
    return static_cast<int>(bytes / (1024 * 1024));
}
}  // namespace

int Device::systemMemoryMB() {
    if (State().systemMemoryOverride) return *State().systemMemoryOverride;
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return -1;
    // Widened before multiplying, as a 32-bit long would overflow: 4194304 pages of 4096 bytes
    // give 16384 MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

int Device::graphicsMemoryMB() {
    if (State().graphicsMemoryOverride) return *State().graphicsMemoryOverride;
    return VideoMemoryFromKernel();
}

void Device::SetSystemMemoryOverride(int megabytes) {
    // Zero is a valid override; only negative values clear it.
    if (megabytes < 0) State().systemMemoryOverride.reset();
    else State().systemMemoryOverride = megabytes;
}

void Device::SetGraphicsMemoryOverride(int megabytes) {
    if (megabytes < 0) State().graphicsMemoryOverride.reset();
    else State().graphicsMemoryOverride = megabytes;
}

NetworkReachability Device::internetReachability() {
    bool reachable = State().networkOverride ? *State().networkOverride : AnyInterfaceUp();
    return reachable ? NetworkReachability::ReachableViaLocalArea : NetworkReachability::NotReachable;
}

void Device::SetNetworkReachable(bool reachable) { State().networkOverride = reachable; }
void Device::ClearNetworkOverride() { State().networkOverride.reset(); }
SleepTimeout Device::sleepTimeout() { return State().sleep; }
void Device::SetSleepTimeout(SleepTimeout timeout) { State().sleep = timeout; }

bool Device::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error("Refusing to open '" + url + "': not an https web address");
        return false;
    }
    // Recorded before the opener is tried, so the list also holds addresses whose program did not
    // start; refused ones are absent.
    State().opened.push_back(url);
    if (!State().openerEnabled) {
        Log::Info("Open URL: " + url);
        return true;
    }
    const char* opener = std::getenv("CITYBITE_URL_OPENER");
    // An unset or empty variable falls back to xdg-open, which posix_spawnp looks up in PATH.
    std::string program = opener && *opener ? opener : "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Error("Could not start " + program + " to open " + url);
        return false;
    }
    // The opener hands over to the browser and exits; reap it so no zombie stays.
    int status = 0;
    // Blocks until the opener exits. Its exit status is not looked at, so true means it was
    // started, not that a page opened.
    waitpid(pid, &status, 0);
    return true;
}

void Device::SetUrlOpenerEnabled(bool enabled) { State().openerEnabled = enabled; }
const std::vector<std::string>& Device::openedUrls() { return State().opened; }

void Device::Quit() { Engine::Get().RequestQuit(); }

void Device::Reset() {
    // The opener switch outlives the reset, so a headless run stays headless; overrides, sleep
    // setting and recorded addresses are dropped.
    bool opener = State().openerEnabled;
    State() = DeviceState{};
    State().openerEnabled = opener;
}
