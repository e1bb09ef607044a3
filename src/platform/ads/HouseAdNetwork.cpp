/*
 * Plays an ad network inside the game: loads are answered by scripts or by the configured fill
 * rate, and ads are drawn on a HouseAdCanvas. One State is shared by the network, its full-screen
 * ads and its banners. StartLoad decides and times an answer, which waits in a queue until
 * BeforeUpdate completes it in a later frame; BeforeUpdate also finishes the start-up and runs the
 * timer of the ad on screen. What happens to a shown ad reaches its listeners through Notify,
 * after the calling code has returned. EngineReset drops all pending work and starts the network
 * over.
 */
#include "platform/ads/HouseAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/EngineSystem.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ads/HouseAdCanvas.h"
#include "platform/services/OutsideWork.h"

namespace {
// Fixed, so a run with the same data serves the same fills.
constexpr uint32_t kFillSeed = 20240611;
// When the record grows past this, StartLoad drops the oldest 256 entries, so the 513th request
// leaves 257.
constexpr size_t kRequestsKept = 512;

int64_t Now() { return Engine::Get().realTicks(); }
int64_t Frame() { return Engine::Get().frameCount(); }
}  // namespace

class HouseFullScreenAd;
class HouseBannerView;

struct HouseAdNetwork::State : EngineSystem {
    // One request waiting for its answer. `complete` gets the answer, or null and the message when
    // the load timed out.
    struct PendingLoad {
        // Keeps a load with no latency from completing in the frame that asked for it.
        int64_t requestFrame;
        int64_t due;       // the scripted or configured answer
        int64_t deadline;  // the time-out answer, whatever the script says
        AdFormat format;
        std::string unitId;
        HouseAdScript script;
        std::function<void(const HouseAdScript* answer, const std::string& timeoutMessage)> complete;
    };
    // Joining the engine's systems is what gets BeforeUpdate and EngineReset called; without it no
    // load would complete.
    State() { Engine::Get().AddSystem(this); }

    std::optional<HouseAdConfig> config;
    std::mt19937 fills{kFillSeed};
    std::map<std::string, std::deque<HouseAdScript>> scripts;
    std::vector<PendingLoad> loads;
    // What the network has posted to the main thread is dropped once a reset replaces this.
    std::shared_ptr<int> life = std::make_shared<int>();
    // The tick at which the start-up completes, and the callback to tell.
    std::optional<std::pair<int64_t, InitCallback>> pendingInit;
    bool initialized = false;
    int initializeCalls = 0;
    bool mainThread = false, crashReporting = true;
    std::optional<RequestConfiguration> requestConfiguration;
    std::map<std::string, int> preferences;
    std::vector<HouseAdNetwork::LoadRequest> requests;
    std::shared_ptr<HouseFullScreenAd> showing;
    int64_t shownAt = 0;
    int timerLine = 0;  // what the timer line says, as a signed number of seconds
    size_t nextPromotion = 0;
    HouseAdCanvas canvas;

    const HouseAdConfig& Config() {
        if (!config) config = HouseAdConfig::Load();
        return *config;
    }
    const HousePromotion& NextPromotion() {
        const auto& promotions = Config().promotions;
        // Takes the promotions in turn and wraps: with three of them the indices run 0, 1, 2, 0.
        // The list must not be empty, or the modulo would divide by zero.
        return promotions[nextPromotion++ % promotions.size()];
    }
    // Runs on the main thread from a later frame, never inside the caller.
    void Notify(std::function<void()> run) { OutsideWork::Get().Post(WorkOwner(life), std::move(run)); }

    void StartLoad(AdFormat format, const std::string& unitId, const AdRequest& request,
                   std::function<void(const HouseAdScript*, const std::string&)> complete);
    HouseAdScript Draw(AdFormat format, const std::string& unitId);
    void Show(const std::shared_ptr<HouseFullScreenAd>& ad);
    void Close();
    void UpdateShowing();

    void BeforeUpdate(float) override;
    void EngineReset() override;
};

// A loaded house ad. It must be owned by a shared_ptr, because its queued notifications hold the
// ad until they have run. The network's state is held by reference and has to outlive it.
class HouseFullScreenAd : public FullScreenAd, public std::enable_shared_from_this<HouseFullScreenAd> {
  public:
    HouseFullScreenAd(HouseAdNetwork::State& network, AdFormat format, std::string unitId, HouseAdScript script,
                      HousePromotion promotion)
        : network_(network), format_(format), unitId_(std::move(unitId)), script_(std::move(script)),
          promotion_(std::move(promotion)) {}

    AdFormat format() const override { return format_; }
    const std::string& unitId() const override { return unitId_; }
    // A scripted openError is not reported here: such an ad says it can be shown and then fails in
    // Show.
    bool CanShowAd() const override { return !shown_ && !destroyed_ && script_.showable && !network_.showing; }

    void Show(std::function<void(const AdReward&)> onReward) override {
        auto self = shared_from_this();
        std::string refusal;
        if (destroyed_) refusal = "The ad was destroyed";
        else if (shown_) refusal = "The ad has already been shown";
        else if (network_.showing) refusal = "Another full-screen ad is showing";
        else if (!script_.showable) refusal = "The ad is not ready to be shown";
        else if (script_.openError) refusal = *script_.openError;
        if (!refusal.empty()) {
            // A refused ad is spent too. Even if the only reason was another ad on screen, a
            // second Show is refused as already shown.
            shown_ = true;
            network_.Notify([self, refusal] {
                if (self->OnAdFullScreenContentFailed) self->OnAdFullScreenContentFailed({refusal, "house ads"});
            });
            return;
        }
        shown_ = true;
        onReward_ = std::move(onReward);
        network_.Show(self);
        network_.Notify([self] {
            if (self->OnAdFullScreenContentOpened) self->OnAdFullScreenContentOpened();
        });
        // A value in the script wins over the one configured for the format. It is copied now, so
        // a later Configure does not change what is reported.
        const AdValue value = script_.paid ? *script_.paid : network_.Config().For(format_).value;
        network_.Notify([self, value] {
            if (self->OnAdPaid) self->OnAdPaid(value);
        });
    }

    void Destroy() override {
        destroyed_ = true;
        // Destroying the ad on screen closes it the usual way, so its close notification still
        // goes out, after the reward if that is due.
        if (network_.showing.get() == this) network_.Close();
    }

    bool rewarded() const { return format_ == AdFormat::Rewarded || format_ == AdFormat::RewardedInterstitial; }
    const HousePromotion& promotion() const { return promotion_; }

    // Called by the network while the ad is up and as it closes: the reward
    // is always queued before the close notification.
    void EarnReward() {
        // UpdateShowing asks again each frame once the time is reached, and Close may ask as well;
        // the flag lets the reward go out once.
        if (rewardGiven_ || !rewarded()) return;
        rewardGiven_ = true;
        auto self = shared_from_this();
        AdReward reward = network_.Config().reward;
        network_.Notify([self, reward] {
            if (self->onReward_) self->onReward_(reward);
        });
    }
    bool rewardGiven() const { return rewardGiven_; }
    void Closed() {
        auto self = shared_from_this();
        network_.Notify([self] {
            if (self->OnAdFullScreenContentClosed) self->OnAdFullScreenContentClosed();
        });
    }

  private:
    HouseAdNetwork::State& network_;
    AdFormat format_;
    std::string unitId_;
    HouseAdScript script_;
    HousePromotion promotion_;
    std::function<void(const AdReward&)> onReward_;
    bool shown_ = false, destroyed_ = false, rewardGiven_ = false;
};

class HouseBannerView : public BannerView, public std::enable_shared_from_this<HouseBannerView> {
  public:
    HouseBannerView(HouseAdNetwork::State& network, std::string unitId, AdSize size, AdPosition position)
        : network_(network), unitId_(std::move(unitId)), size_(size), position_(position) {}

    void LoadAd(const AdRequest& request) override {
        if (destroyed_) return;
        // A weak pointer, so a load in flight does not keep alive a view its owner has let go; the
        // answer is then ignored.
        std::weak_ptr<HouseBannerView> weak = shared_from_this();
        network_.StartLoad(AdFormat::Banner, unitId_, request,
                           [weak](const HouseAdScript* answer, const std::string& timeout) {
                               if (auto self = weak.lock()) self->Loaded(answer, timeout);
                           });
    }
    void Show() override { SetVisible(true); }
    void Hide() override { SetVisible(false); }
    void Destroy() override {
        destroyed_ = true;
        network_.canvas.RemoveBanner(slot_);
        // The canvas ignores negative slots, so a later Show, Hide or Destroy leaves it untouched.
        slot_ = -1;
    }
    bool visible() const override { return visible_; }

  private:
    void SetVisible(bool on) {
        // Show has no effect before the first fill. loaded_ stays set after a failed refresh, so
        // the earlier ad remains and can still be toggled.
        visible_ = on && loaded_ && !destroyed_;
        network_.canvas.SetBannerVisible(slot_, visible_);
    }
    void Loaded(const HouseAdScript* answer, const std::string& timeout) {
        if (destroyed_) return;
        // Anything but a fill is a failure here, Empty included; a full-screen load reports Empty
        // as neither ad nor error instead.
        if (!answer || answer->outcome != HouseAdScript::Outcome::Fill) {
            const std::string message = answer ? answer->errorMessage : timeout;
            if (OnBannerAdLoadFailed) OnBannerAdLoadFailed({message, "house ads: banner " + unitId_});
            return;
        }
        loaded_ = true;
        // Only the first fill creates the banner; a later one keeps the same slot and with it the
        // same promotion.
        if (slot_ < 0) slot_ = network_.canvas.AddBanner(size_, position_, network_.NextPromotion());
        // A loaded view shows itself; the owner hides it again if it wants it hidden.
        SetVisible(true);
        if (OnBannerAdLoaded) OnBannerAdLoaded();
        const AdValue value = answer->paid ? *answer->paid : network_.Config().For(AdFormat::Banner).value;
        auto self = shared_from_this();
        network_.Notify([self, value] {
            // The view may be destroyed between the queueing and this call, for one by the loaded
            // listener above; it then reports no payment.
            if (self->OnAdPaid && !self->destroyed_) self->OnAdPaid(value);
        });
    }

    HouseAdNetwork::State& network_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    int slot_ = -1;
    bool loaded_ = false, visible_ = false, destroyed_ = false;
};

// Decides the outcome when the request is made, not when it is answered. Scripts queued for the
// unit are used up first, oldest first, and take no number from the generator, so they do not
// shift the fills of other requests.
HouseAdScript HouseAdNetwork::State::Draw(AdFormat format, const std::string& unitId) {
    auto it = scripts.find(unitId);
    if (it != scripts.end() && !it->second.empty()) {
        HouseAdScript script = it->second.front();
        it->second.pop_front();
        return script;
    }
    const HouseAdFormatConfig& f = Config().For(format);
    HouseAdScript script;
    script.latencySeconds = f.latencySeconds;
    // The number runs from 0 up to but not including 1, so a fill of 1 refuses nothing and a fill
    // of 0 refuses everything. With 0.7, a draw of 0.82 is a no-fill and 0.35 passes.
    if (std::uniform_real_distribution<float>(0, 1)(fills) >= f.fill) {
        script.outcome = HouseAdScript::Outcome::NoFill;
        script.errorMessage = f.noFillMessage;
    }
    return script;
}

void HouseAdNetwork::State::StartLoad(AdFormat format, const std::string& unitId, const AdRequest& request,
                                      std::function<void(const HouseAdScript*, const std::string&)> complete) {
    requests.push_back({format, unitId, request});
    // A long run asks for thousands of ads; the record keeps the recent ones.
    if (requests.size() > kRequestsKept) requests.erase(requests.begin(), requests.begin() + kRequestsKept / 2);
    HouseAdScript script = Draw(format, unitId);
    const float timeout = Config().loadTimeoutSeconds;
    PendingLoad load{Frame(), 0, Now() + Time::ToTicks(timeout), format, unitId, std::move(script), std::move(complete)};
    // Caps the wait at the time-out. With 10 s allowed, a latency of 1 is due after 1 s, while a
    // latency of 15 and NeverAnswer are both due at 10 s, where BeforeUpdate reports them as timed
    // out. A negative latency counts as 0.
    load.due = load.script.outcome == HouseAdScript::Outcome::NeverAnswer
                   ? load.deadline
                   : std::min(load.deadline, Now() + Time::ToTicks(std::max(0.0f, load.script.latencySeconds)));
    loads.push_back(std::move(load));
}

void HouseAdNetwork::State::Show(const std::shared_ptr<HouseFullScreenAd>& ad) {
    showing = ad;
    shownAt = Now();
    // Matches no real line, since the seconds shown are at least 1, so UpdateShowing writes the
    // first line at once.
    timerLine = 0;
    canvas.ShowFullScreen(ad->promotion(), AdFormatName(ad->format()), [this] { Close(); });
    UpdateShowing();
}

void HouseAdNetwork::State::Close() {
    if (!showing) return;
    // Frees the screen for another ad, while the local pointer keeps this one alive until its
    // notifications are queued.
    std::shared_ptr<HouseFullScreenAd> ad = std::move(showing);
    showing.reset();
    canvas.HideFullScreen();
    // Catches a reward that fell due since the last frame's check. With the reward set at 3 s, a
    // close after 2 s pays nothing.
    if (Now() - shownAt >= Time::ToTicks(Config().rewardAfterSeconds)) ad->EarnReward();
    ad->Closed();
}

void HouseAdNetwork::State::UpdateShowing() {
    if (!showing) return;
    const float elapsed = Time::ToSeconds(Now() - shownAt);
    const HouseAdConfig& c = Config();
    if (elapsed >= c.rewardAfterSeconds) showing->EarnReward();
    if (elapsed >= c.autoCloseSeconds) {
        Close();
        return;
    }
    // A rewarded ad counts down to its reward first and then to its close. With 3 s and 8 s, at
    // 0.4 s the remaining 2.6 rounds up to "Reward in 3 s"; at 3.2 s the remaining 4.8 gives
    // "Closes in 5 s".
    const bool rewardComing = showing->rewarded() && !showing->rewardGiven();
    const int seconds = static_cast<int>(std::ceil((rewardComing ? c.rewardAfterSeconds : c.autoCloseSeconds) - elapsed));
    // The line changes once a second; it is not rebuilt every frame.
    const int shownLine = rewardComing ? -seconds : seconds;
    if (shownLine == timerLine) return;
    timerLine = shownLine;
    canvas.SetTimerLine((rewardComing ? "Reward in " : "Closes in ") + std::to_string(seconds) + " s");
}

void HouseAdNetwork::State::BeforeUpdate(float) {
    const int64_t frame = Frame();
    if (pendingInit && pendingInit->first <= Now()) {
        InitCallback done = std::move(pendingInit->second);
        // Cleared, and the network marked as started, before the callback runs, so an Initialize
        // called from inside it takes the path for a network already up.
        pendingInit.reset();
        initialized = true;
        InitializationStatus status = Config().adapters;
        if (done) done(&status);
    }
    const int64_t now = Now();
    // Due loads are moved out before any callback runs: a callback may start another load, and
    // that push_back into `loads` would invalidate the iterators of the loop below.
    std::vector<PendingLoad> finished;
    for (auto it = loads.begin(); it != loads.end();) {
        if (it->requestFrame < frame && it->due <= now) {
            finished.push_back(std::move(*it));
            it = loads.erase(it);
        } else {
            ++it;
        }
    }
    for (PendingLoad& load : finished) {
        const float timeout = Config().loadTimeoutSeconds;
        // Tells a time-out from an answer, as both can be due at the deadline. A latency equal to
        // the time-out still counts as an answer.
        const bool timedOut = load.script.outcome == HouseAdScript::Outcome::NeverAnswer ||
                              load.script.latencySeconds > timeout;
        const std::string timeoutMessage = "Load timed out after " + std::to_string(static_cast<int>(timeout)) + " s";
        if (timedOut) {
            load.complete(nullptr, timeoutMessage);
        } else if (Device::internetReachability() == NetworkReachability::NotReachable) {
            // The connection is checked when the answer is due, not when the ad was asked for, and
            // it overrides the script: even a scripted fill becomes a no-fill. A time-out is still
            // reported as such.
            HouseAdScript offline = load.script;
            offline.outcome = HouseAdScript::Outcome::NoFill;
            offline.errorMessage = "Network error: the device is offline";
            load.complete(&offline, timeoutMessage);
        } else {
            load.complete(&load.script, timeoutMessage);
        }
    }
    UpdateShowing();
}

// Starts over without telling anyone: waiting loads and a pending start-up are dropped without a
// callback, and an ad on screen goes without a close notification.
void HouseAdNetwork::State::EngineReset() {
    loads.clear();
    life = std::make_shared<int>();
    pendingInit.reset();
    showing.reset();
    scripts.clear();
    requests.clear();
    preferences.clear();
    requestConfiguration.reset();
    initialized = false;
    initializeCalls = 0;
    mainThread = false;
    crashReporting = true;
    // The same seed again, so requests after a reset meet the same sequence of draws as after a
    // fresh start.
    fills.seed(kFillSeed);
    nextPromotion = 0;
    // The next use reads the file again; a config given to Configure does not survive a reset.
    config.reset();
    canvas.Forget();
}

HouseAdNetwork& HouseAdNetwork::Get() {
    static HouseAdNetwork network;
    return network;
}

AdNetworkClient& AdNetworkClient::Current() { return HouseAdNetwork::Get(); }

HouseAdNetwork::HouseAdNetwork() : state_(std::make_unique<State>()) {}

// BeforeUpdate completes the start-up once startSeconds have passed; calls after that just post
// the adapters' status. One start-up is held at a time: a second call while it is pending replaces
// its callback and its due time.
void HouseAdNetwork::Initialize(InitCallback done) {
    ++state_->initializeCalls;
    if (state_->initialized) {
        state_->Notify([done, status = state_->Config().adapters] {
            if (done) done(&status);
        });
        return;
    }
    state_->pendingInit = {Now() + Time::ToTicks(state_->Config().startSeconds), std::move(done)};
}

bool HouseAdNetwork::initialized() const { return state_->initialized; }
void HouseAdNetwork::SetRequestConfiguration(const RequestConfiguration& c) { state_->requestConfiguration = c; }
void HouseAdNetwork::SetNotificationsOnMainThread(bool on) { state_->mainThread = on; }
void HouseAdNetwork::SetCrashReporting(bool on) { state_->crashReporting = on; }

// Translates the answer into the callback's two arguments: an ad, an error, or neither for Empty.
// The error is a local of the completion, so the callback must copy what it wants to keep.
void HouseAdNetwork::Load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadCallback done) {
    State& s = *state_;
    s.StartLoad(format, unitId, request,
                [&s, format, unitId, done](const HouseAdScript* answer, const std::string& timeout) {
                    if (!done) return;
                    if (!answer) {
                        AdError error{timeout, "house ads: " + unitId};
                        done(nullptr, &error);
                    } else if (answer->outcome == HouseAdScript::Outcome::Empty) {
                        done(nullptr, nullptr);
                    } else if (answer->outcome == HouseAdScript::Outcome::NoFill) {
                        AdError error{answer->errorMessage, "house ads: " + unitId};
                        done(nullptr, &error);
                    } else {
                        // The promotion is picked as the load completes, so an ad that is loaded
                        // but not shown still uses up its turn.
                        done(std::make_shared<HouseFullScreenAd>(s, format, unitId, *answer, s.NextPromotion()),
                             nullptr);
                    }
                });
}

std::shared_ptr<BannerView> HouseAdNetwork::CreateBannerView(const std::string& unitId, const AdSize& size,
                                                             AdPosition position) {
    return std::make_shared<HouseBannerView>(*state_, unitId, size, position);
}

void HouseAdNetwork::SetApplicationPreference(const std::string& key, int value) { state_->preferences[key] = value; }

// Taken as it is, without the checks of FromText, so the caller must supply at least one
// promotion. Loads already waiting keep the due time they were given.
void HouseAdNetwork::Configure(const HouseAdConfig& config) { state_->config = config; }
const HouseAdConfig& HouseAdNetwork::config() { return state_->Config(); }
// Each script answers one request for the unit, in the order given; when they run out, the
// configured fill rate applies again.
void HouseAdNetwork::Script(const std::string& unitId, HouseAdScript script) {
    state_->scripts[unitId].push_back(std::move(script));
}

int HouseAdNetwork::initializeCalls() const { return state_->initializeCalls; }
std::optional<RequestConfiguration> HouseAdNetwork::requestConfiguration() const {
    return state_->requestConfiguration;
}
std::optional<int> HouseAdNetwork::applicationPreference(const std::string& key) const {
    auto it = state_->preferences.find(key);
    if (it == state_->preferences.end()) return std::nullopt;
    return it->second;
}
const std::vector<HouseAdNetwork::LoadRequest>& HouseAdNetwork::requests() const { return state_->requests; }
// Counts only what the trimmed record still holds, so in a long run the number can go down.
size_t HouseAdNetwork::RequestsFor(const std::string& unitId) const {
    size_t n = 0;
    for (const LoadRequest& r : state_->requests) n += r.unitId == unitId;
    return n;
}
// A load leaves this count before its callback runs.
size_t HouseAdNetwork::loadsInFlight() const { return state_->loads.size(); }
bool HouseAdNetwork::fullScreenAdShowing() const { return state_->showing != nullptr; }

// Takes the same path as the Close button, so a reward still depends on how long the ad has been
// up. False means there was nothing to close.
bool HouseAdNetwork::CloseFullScreenAd() {
    if (!state_->showing) return false;
    state_->Close();
    return true;
}

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "Banner";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::RewardedInterstitial: return "Rewarded interstitial";
        case AdFormat::AppOpen: return "App open";
    }
    return "?";
}
