/*
 * Compares the device clock with the last claim every frame and sets the claim button, lock
 * pictures and texts from the result. Start loads the stored time and marks the days already
 * claimed. Update then refreshes canGetReward, and GetReward acts on that flag as last computed.
 * The claim time is held both in lastRewarded and in storage, so code that changes one must change
 * the other.
 */
#include "frontend/DailyReward7.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/SaveData.h"
#include "core/StoredKeys.h"
#include "frontend/MainMenu_KVR.h"
#include "platform/Log.h"
#include "platform/WallClock.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Text.h"
#include "services/PacedInterstitial.h"

namespace {
// A tick is 100 ns, so this comes to 10,000.
constexpr int64_t kTicksPerMillisecond = WallClock::kTicksPerSecond / 1000;

void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void Say(const Ref<Text>& text, const std::string& line) {
    if (text) text->SetText(line);
}
}  // namespace

void DailyReward7::Awake() {
    if (!instance) instance = this;
}

int64_t DailyReward7::ParseLastRewarded(const std::string& text) {
    int64_t ticks = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // Text such as "12x" parses but stops before the end, a number too large sets ec, and "-5"
    // parses as a negative; all of them are refused.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || ticks < 0) {
        Log::Warning("Stored LastRewarded '" + text + "' is not a time; the next reward is claimable");
        return 0;
    }
    return ticks;
}

int DailyReward7::ClaimedDays() {
    const int stored = StoredKeys::Day.Get();
    // A stored 9 becomes 7 and a stored -2 becomes 0, so the result can be used as a count of
    // claimed days.
    const int day = std::clamp(stored, 0, kRewards);
    if (day != stored) Log::Warning("Stored Day " + std::to_string(stored) + " lies outside 0..7; using " + std::to_string(day));
    return day;
}

std::string DailyReward7::Countdown(float seconds) {
    // Rounding comes before the split so that the parts carry correctly: 59.6 seconds becomes 60
    // and reads "00h 01m 00s". Negative waits read as zero.
    const long total = std::max(0L, std::lround(seconds));
    return FormatD2(static_cast<int>(total / 3600)) + "h " + FormatD2(static_cast<int>(total % 3600 / 60)) + "m " +
           FormatD2(static_cast<int>(total % 60)) + "s";
}

reward* DailyReward7::At(int day) {
    // The negative test comes first because the cast to size_t would turn -1 into a huge number.
    // Callers must handle null, as the list may hold fewer than seven entries.
    if (day < 0 || static_cast<size_t>(day) >= allReward.size()) return nullptr;
    return &allReward[day];
}

void DailyReward7::SetClaimButton(bool on) {
    if (!ClaimNextBtn) return;
    if (auto* button = ClaimNextBtn->GetComponent<Button>()) button->interactable = on;
    if (auto* attention = ClaimNextBtn->GetComponent<Animator>()) attention->SetEnabled(on);
}

bool DailyReward7::CanGetReward() {
    difference = WallClock::NowTicks() - lastRewarded;
    milisec = difference / kTicksPerMillisecond;
    milisecToWait = static_cast<float>(secondsToWait) * 1000;
    // A clock set back before the last claim: the wait is over, not endless.
    secondsLeft = difference < 0 ? -1.0f : (milisecToWait - static_cast<float>(milisec)) / 1000;
    // With a wait of 10 seconds and 4 gone, milisec is 4000 and secondsLeft is 6. At exactly 10
    // seconds it is 0, which still counts as waiting; the reward opens just after.
    return secondsLeft < 0;
}

void DailyReward7::Start() {
    if (allReward.size() < kRewards)
        Log::Warning("Daily reward has " + std::to_string(allReward.size()) + " of its 7 entries");
    // FirstDay records that the stored time has been set up, so later starts keep the real claim
    // time.
    if (StoredKeys::FirstDay.Get() == 0) {
        StoredKeys::LastRewarded.Set("0");
        StoredKeys::FirstDay.Set(1);
    }
    lastRewarded = ParseLastRewarded(StoredKeys::LastRewarded.Get());
    canGetReward = CanGetReward();
    const int day = ClaimedDays();
    for (int i = 0; i < day; ++i) {
        if (reward* entry = At(i)) {
            Show(entry->claimed, true);
            Show(entry->lockpng, false);
        }
        Show(handpointer, false);
    }
}

void DailyReward7::Update() {
    canGetReward = CanGetReward();
    // Clamped here without ClaimedDays, whose warning would be logged again every frame for a bad
    // stored value.
    const int day = std::clamp(StoredKeys::Day.Get(), 0, kRewards);
    if (canGetReward && day <= kRewards - 1) {
        Say(displayText, "Claim Today's Reward!");
        Say(timeTextbtn, kClaimText);
        if (reward* entry = At(day)) Show(entry->lockpng, false);
        Show(handpointer, true);
        SetClaimButton(true);
    } else if (!canGetReward && day <= kRewards - 2) {
        SetClaimButton(false);
        if (reward* entry = At(day)) Show(entry->lockpng, true);
        const std::string quoted = "\"" + Countdown(secondsLeft) + "\"";
        Say(displayText, quoted);
        Say(timeTextbtn, quoted);
    } else {
        Say(displayText, "YOU CLAIMED ALL REWARDS");
    }
}

void DailyReward7::GetReward() {
    const int day = ClaimedDays();
    // After the seventh claim a press ends here, before any payment or advert.
    if (day >= kRewards) return;
    reward* entry = At(day);
    if (entry) Show(entry->claimed, true);
    Show(handpointer, false);
    if (canGetReward) {
        MainMenu_KVR* menu = MainMenu_KVR::instance.get();
        if (menu) menu->OpenRewardPanel(static_cast<float>(entry ? entry->rewardval : 0));
        // Day 0 pays 500 and day 6 pays 3500. The panel above shows the entry's own rewardval
        // instead, so the two amounts must be kept in agreement by hand.
        if (SaveData::Instance) SaveData::Instance->coins += kCashPerDay * static_cast<float>(day + 1);
        if (menu) menu->UpdateCash();
        lastRewarded = WallClock::NowTicks();
        StoredKeys::LastRewarded.Set(std::to_string(lastRewarded));
        // Blocks a second payment from another press before Update next recomputes the flag.
        canGetReward = false;
        StoredKeys::Day.Set(day + 1);
    }
    if (ClaimNextBtn)
        if (auto* attention = ClaimNextBtn->GetComponent<Animator>()) attention->SetEnabled(false);
    ShowPacedInterstitial();
}

// Resets both copies of the claim time: CanGetReward reads only the member, while the next Start
// reads the stored text.
void DailyReward7::HandleShowResult() {
    StoredKeys::LastRewarded.Set("0");
    lastRewarded = 0;
}
