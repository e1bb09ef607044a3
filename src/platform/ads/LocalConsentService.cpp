/*
 * Decides whether ads may be requested, by combining the player's region with the answer given on
 * an in-game panel. Update settles the region and derives a status from it; the form calls then
 * either answer at once or open a panel, whose buttons change the status, save it and close the
 * panel. All of this shares one State object, filled from disk on first use, so the public calls
 * begin with EnsureLoaded. Update has to succeed before the required form can be shown, because an
 * unknown status is refused there. Results reach callers through Answer.
 */
#include "platform/ads/LocalConsentService.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/EngineSystem.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/services/OutsideWork.h"

using nlohmann::json;

namespace {
constexpr Color kCard{0.95f, 0.95f, 0.93f, 1};
constexpr Color kShade{0, 0, 0, 0.6f};
constexpr Color kInk{0.08f, 0.08f, 0.1f, 1};
constexpr Color kAgree{0.16f, 0.55f, 0.3f, 1};
constexpr Color kRefuse{0.45f, 0.45f, 0.5f, 1};
constexpr Color kCancel{0.3f, 0.32f, 0.38f, 1};

struct RegionName {
    DebugGeography region;
    const char* name;
};
// Both directions of the region text use this table, so a name written by Save is one EnsureLoaded
// can read back.
constexpr RegionName kRegions[] = {{DebugGeography::EEA, "EEA"},
                                   {DebugGeography::RegulatedUSState, "US_STATE"},
                                   {DebugGeography::NotEEA, "NOT_EEA"},
                                   {DebugGeography::Other, "OTHER"}};

// A region without a table row, such as Disabled, is written as "OTHER".
const char* RegionText(DebugGeography region) {
    for (const auto& r : kRegions)
        if (r.region == region) return r.name;
    return "OTHER";
}
// The match is exact: "EEA" is found, "eea" gives nothing.
std::optional<DebugGeography> RegionFromText(const std::string& text) {
    for (const auto& r : kRegions)
        if (text == r.name) return r.region;
    return std::nullopt;
}
// The remaining regions, Other included, count as places where no form is needed.
bool RegionAsksConsent(DebugGeography region) {
    return region == DebugGeography::EEA || region == DebugGeography::RegulatedUSState;
}

// These spellings go into the saved file, so changing one makes files already written count as
// damaged.
const char* StatusText(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "unknown";
        case ConsentStatus::NotRequired: return "notRequired";
        case ConsentStatus::Required: return "required";
        case ConsentStatus::Obtained: return "obtained";
    }
    return "unknown";
}
// Compares against StatusText itself, which keeps reading and writing in step; a new status must
// be added to this list too, or its saved text will not load.
std::optional<ConsentStatus> StatusFromText(const std::string& text) {
    for (ConsentStatus s : {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required,
                            ConsentStatus::Obtained})
        if (text == StatusText(s)) return s;
    return std::nullopt;
}

// What the player picked on a form; the status only says whether a form was answered.
constexpr const char* kPersonalised = "personalised";
constexpr const char* kNonPersonalised = "nonPersonalised";
// The labels are only shown and can be reworded freely; the two stored words above are compared
// exactly when the file is loaded.
constexpr const char* kPersonalisedLabel = "Personalised ads";
constexpr const char* kNonPersonalisedLabel = "Non-personalised only";

// No pick yet is a state of its own and must not be shown as a refusal.
std::string ChoiceLine(std::optional<bool> personalised) {
    if (!personalised) return "Your choice now: none made yet";
    return std::string("Your choice now: ") + (*personalised ? kPersonalisedLabel : kNonPersonalisedLabel);
}

// A file that cannot be read is moved aside rather than written over: it may
// hold the player's answer, and someone may want to see what broke it.
void KeepDamagedFile(const std::string& path) {
    // The tick count in the name keeps an earlier damaged copy from being replaced by a later one.
    const std::string aside = path + ".damaged-" + std::to_string(WallClock::NowTicks());
    std::error_code ec;
    // The error_code overload reports failure instead of throwing, so loading goes on with no
    // answer known either way.
    std::filesystem::rename(path, aside, ec);
    if (ec)
        Log::Warning(path + " is damaged and could not be kept aside (" + ec.message() +
                     "); consent will be asked again");
    else
        Log::Warning(path + " is damaged; kept as " + aside + ", consent will be asked again");
}

// The RectTransform is added here because callers fetch it straight away and use it unchecked.
GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& child = GameObject::Create(name, &parent);
    child.AddComponent<RectTransform>();
    return child;
}
Text& Label(GameObject& parent, const std::string& name, const std::string& text, int size, Vec2 at, Vec2 box) {
    GameObject& object = Child(parent, name);
    object.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, at, box);
    Text& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.color = kInk;
    return label;
}
Button& FormButton(GameObject& parent, const std::string& name, const std::string& label, Color color, Vec2 at,
                   Vec2 size = {300, 64}) {
    GameObject& object = Child(parent, name);
    object.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, at, size);
    object.AddComponent<Image>().color = color;
    Button& button = object.AddComponent<Button>();
    // The caption gets the button's full size and replaces Label's dark ink with white, to be
    // readable on the coloured fill.
    Label(object, "Label", label, 26, {0, 0}, size).color = Colors::White;
    return button;
}
}  // namespace

// Separate from the words in the saved file: StatusFromText accepts "obtained" but not "OBTAINED".
const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "UNKNOWN";
        case ConsentStatus::NotRequired: return "NOT_REQUIRED";
        case ConsentStatus::Required: return "REQUIRED";
        case ConsentStatus::Obtained: return "OBTAINED";
    }
    return "UNKNOWN";
}

// Holds the answers, the panels and the pending callback. It registers as an engine system so that
// EngineReset can return it to its initial values.
struct LocalConsentService::State : EngineSystem {
    State() { Engine::Get().AddSystem(this); }

    bool loaded = false;
    ConsentStatus status = ConsentStatus::Unknown;
    std::optional<bool> personalised;      // the player's pick on the last form answered
    std::optional<DebugGeography> region;  // of the last update
    // Comes before the content file in ConfiguredRegion and is never saved.
    std::optional<DebugGeography> regionOverride;
    std::shared_ptr<int> life = std::make_shared<int>();
    Ref<GameObject> root, consentForm, privacyForm;
    Ref<Text> choiceLine;
    // Set while a form is up, and also what ShowForm tests to turn a second form away.
    Done formDone;

    // Answers come on the main thread from a later frame, never inside the call.
    void Answer(Done done, std::optional<std::string> error) {
        // The callback may be empty; it is checked when the posted work runs.
        OutsideWork::Get().Post(WorkOwner(life), [done = std::move(done), error] {
            if (done) done(error);
        });
    }

    void EnsureLoaded() {
        if (loaded) return;
        // Set before reading, so a missing or damaged file is dealt with once and not on every
        // call.
        loaded = true;
        const std::string path = FilePath();
        if (!AtomicFile::Exists(path)) return;
        std::optional<std::string> text = AtomicFile::Read(path);
        // Parsing without exceptions gives a discarded value for bad text, which fails is_object
        // below just as an unreadable file does.
        json state = text ? json::parse(*text, nullptr, false) : json();
        std::optional<ConsentStatus> s =
            state.is_object() && state.value("status", json()).is_string() ? StatusFromText(state["status"]) : std::nullopt;
        // A missing choice becomes null, which is valid: a region that asks nothing is saved
        // without one.
        const json choice = state.is_object() ? state.value("choice", json()) : json();
        const bool choiceReadable = choice.is_null() || choice == kPersonalised || choice == kNonPersonalised;
        // Status and choice are accepted together or not at all. For example, "obtained" with the
        // choice "maybe" moves the file aside and leaves the status Unknown, so no half-read
        // answer is used.
        if (!s || !choiceReadable) {
            KeepDamagedFile(path);
            return;
        }
        status = *s;
        if (!choice.is_null()) personalised = choice == kPersonalised;
        // An unrecognised region does not make the file damaged; it stays empty, so the next
        // Update sees a change of region and drops the old answer.
        if (state.value("region", json()).is_string()) region = RegionFromText(state["region"]);
    }
    // Unset values are left out rather than written as null. Refusing in a US state saves status
    // "obtained", choice "nonPersonalised" and region "US_STATE".
    void Save() {
        json state = {{"status", StatusText(status)}};
        if (personalised) state["choice"] = *personalised ? kPersonalised : kNonPersonalised;
        if (region) state["region"] = RegionText(*region);
        if (!AtomicFile::Write(FilePath(), state.dump(2) + "\n"))
            Log::Error("The consent answers could not be written; they hold for this run only");
    }
    // Tries the override, then the content file, then falls back to the EEA, the cautious choice
    // because consent is asked there. The file is read on each call, so an edit shows at the next
    // one.
    DebugGeography ConfiguredRegion() const {
        if (regionOverride) return *regionOverride;
        const std::string path = AppPaths::contentPath() + "/consent.json";
        std::optional<std::string> text = AtomicFile::Read(path);
        json config = text ? json::parse(*text, nullptr, false) : json();
        if (config.is_object() && config.value("region", json()).is_string())
            if (auto r = RegionFromText(config["region"])) return *r;
        Log::Warning(path + " names no region (EEA, US_STATE, NOT_EEA or OTHER); counting the player as in the EEA");
        return DebugGeography::EEA;
    }

    GameObject& Root();
    void ShowForm(bool privacyOptions, Done done);
    void FormAnswered(bool agreed);
    void FormClosed();

    // Puts the fields back to their initial values but leaves the saved file, which the next call
    // loads again. A callback still waiting on a form is dropped without being called.
    void EngineReset() override {
        life = std::make_shared<int>();
        loaded = false;
        status = ConsentStatus::Unknown;
        personalised.reset();
        region.reset();
        regionOverride.reset();
        root.reset();
        consentForm.reset();
        privacyForm.reset();
        choiceLine.reset();
        formDone = nullptr;
    }
};

// Builds both panels once, hidden, and returns the same canvas afterwards; ShowForm only switches
// them on.
GameObject& LocalConsentService::State::Root() {
    if (root) return *root;
    GameObject& canvas = GameObject::Create("ConsentForms", nullptr);
    canvas.AddComponent<RectTransform>();
    // Over every scene's screens: the form waits for an answer.
    canvas.AddComponent<Canvas>().sortingOrder = 200;
    canvas.DontDestroyOnLoad();
    root = canvas;
    // Returns the inner card for adding content, while the full-screen shade around it is what
    // gets shown and hidden; hence the parent() calls below.
    auto card = [&](const std::string& name, float height) -> GameObject& {
        GameObject& shade = Child(canvas, name);
        shade.GetComponent<RectTransform>()->Stretch();
        shade.AddComponent<Image>().color = kShade;
        GameObject& card = Child(shade, "Card");
        card.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {760, height});
        card.AddComponent<Image>().color = kCard;
        shade.SetActive(false);
        return card;
    };

    GameObject& consent = card("ConsentForm", 420);
    Label(consent, "Title", "Your privacy choices", 40, {0, 150}, {700, 60});
    Label(consent, "Body",
          "Citybite shows promotions from its house-ad network. With your consent they are chosen from how you "
          "play; without it you still see them, chosen at random. You can change this later in the settings.",
          24, {0, 40}, {700, 140});
    // Offsets of -170 and 170 with a width of 300 leave a gap of 40 between the two buttons.
    FormButton(consent, "Consent", "Consent", kAgree, {-170, -140}).onClick.AddListener([this] { FormAnswered(true); });
    FormButton(consent, "DoNotConsent", "Do not consent", kRefuse, {170, -140}).onClick.AddListener([this] {
        FormAnswered(false);
    });
    consentForm = *consent.parent();

    GameObject& privacy = card("PrivacyOptions", 480);
    Label(privacy, "Title", "Privacy options", 40, {0, 180}, {700, 60});
    Label(privacy, "Body", "Change how promotions are chosen for you. You can come back here at any time.", 24,
          {0, 100}, {700, 80});
    // Kept so that ShowForm can rewrite it; the text set here is only right at the time of
    // building.
    choiceLine = &Label(privacy, "Choice", ChoiceLine(personalised), 26, {0, 30}, {700, 44});
    FormButton(privacy, "Allow", kPersonalisedLabel, kAgree, {-170, -70}).onClick.AddListener([this] {
        FormAnswered(true);
    });
    FormButton(privacy, "Refuse", kNonPersonalisedLabel, kRefuse, {170, -70}).onClick.AddListener([this] {
        FormAnswered(false);
    });
    // Goes straight to FormClosed, so the status and the earlier pick stay as they were and
    // nothing is saved.
    FormButton(privacy, "Cancel", "Cancel", kCancel, {0, -170}, {240, 56}).onClick.AddListener([this] { FormClosed(); });
    privacyForm = *privacy.parent();
    return canvas;
}

void LocalConsentService::State::ShowForm(bool privacyOptions, Done done) {
    // The second caller gets an error, while the open form keeps its own callback.
    if (formDone) {
        Answer(std::move(done), std::string("A consent form is already showing"));
        return;
    }
    // Must run before choiceLine and the forms are used, since it creates them.
    Root();
    formDone = std::move(done);
    choiceLine->text = ChoiceLine(personalised);
    (privacyOptions ? privacyForm : consentForm)->SetActive(true);
}

void LocalConsentService::State::FormAnswered(bool agreed) {
    personalised = agreed;
    // Either answer settles the question where it is asked; where it is not, nothing needed settling.
    const bool asks = RegionAsksConsent(region.value_or(ConfiguredRegion()));
    status = asks ? ConsentStatus::Obtained : ConsentStatus::NotRequired;
    // Saved before the form closes, so the answer has been written by the time the caller hears of
    // it.
    Save();
    FormClosed();
}

void LocalConsentService::State::FormClosed() {
    // Serves both forms, so it hides whichever exists without asking which one was up.
    if (consentForm) consentForm->SetActive(false);
    if (privacyForm) privacyForm->SetActive(false);
    Done done = std::move(formDone);
    // A moved-from callback need not be empty, and ShowForm would take a leftover for an open
    // form.
    formDone = nullptr;
    Answer(std::move(done), std::nullopt);
}

LocalConsentService& LocalConsentService::Get() {
    static LocalConsentService service;
    return service;
}

ConsentService& ConsentService::Current() { return LocalConsentService::Get(); }

LocalConsentService::LocalConsentService() : state_(std::make_unique<State>()) {}

std::string LocalConsentService::FilePath() { return AppPaths::InDataFolder("consent.json"); }

// A refusal also allows requests, because either answer gives Obtained; only Unknown and Required
// hold them back.
bool LocalConsentService::CanRequestAds() const {
    state_->EnsureLoaded();
    return state_->status == ConsentStatus::Obtained || state_->status == ConsentStatus::NotRequired;
}

ConsentStatus LocalConsentService::consentStatus() const {
    state_->EnsureLoaded();
    return state_->status;
}

void LocalConsentService::Update(const ConsentRequestParameters& parameters, Done done) {
    State& s = *state_;
    s.EnsureLoaded();
    // Returns before anything is changed, so an answer loaded from disk still counts while
    // offline.
    if (Device::internetReachability() == NetworkReachability::NotReachable) {
        s.Answer(std::move(done), std::string("The device is offline"));
        return;
    }
    // A debug region in the parameters wins over SetRegion and the content file; Disabled counts
    // as not given.
    const DebugGeography region =
        parameters.debugGeography && *parameters.debugGeography != DebugGeography::Disabled ? *parameters.debugGeography
                                                                                            : s.ConfiguredRegion();
    // An answer given in one region does not carry over to another.
    if (s.region != region && s.status != ConsentStatus::Unknown) {
        // An answer obtained in the EEA becomes Unknown on a move to a US state, then Required
        // just below, so the form is due again.
        s.status = ConsentStatus::Unknown;
        s.personalised.reset();
    }
    s.region = region;
    // Obtained survives a repeated update in the same region, so the player is not asked at every
    // start.
    if (!RegionAsksConsent(region)) s.status = ConsentStatus::NotRequired;
    else if (s.status != ConsentStatus::Obtained) s.status = ConsentStatus::Required;
    s.Save();
    s.Answer(std::move(done), std::nullopt);
}

void LocalConsentService::LoadAndShowConsentFormIfRequired(Done done) {
    State& s = *state_;
    s.EnsureLoaded();
    if (s.status == ConsentStatus::Unknown) {
        s.Answer(std::move(done), std::string("The consent information has not been updated"));
        return;
    }
    // Obtained or NotRequired: there is nothing to ask, and the caller gets success without a
    // form.
    if (s.status != ConsentStatus::Required) {
        s.Answer(std::move(done), std::nullopt);
        return;
    }
    s.ShowForm(false, std::move(done));
}

// Opens whatever the status is, so a settled answer can be changed.
void LocalConsentService::ShowPrivacyOptionsForm(Done done) {
    state_->EnsureLoaded();
    state_->ShowForm(true, std::move(done));
}

void LocalConsentService::Reset() {
    State& s = *state_;
    // Marks the empty state as loaded, so the old file is not read back. A region set through
    // SetRegion stays in force.
    s.loaded = true;
    s.status = ConsentStatus::Unknown;
    s.personalised.reset();
    s.region.reset();
    AtomicFile::Remove(FilePath());
}

// Takes effect at the next Update; the current status is not recalculated here.
void LocalConsentService::SetRegion(DebugGeography region) { state_->regionOverride = region; }
