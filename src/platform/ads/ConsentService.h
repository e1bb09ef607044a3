// What the game needs of a consent service: whether ads may be requested,
// the consent status, an update of the consent information (with a debug
// region for tests of the rules), the consent form when the region needs
// one, the privacy-options form, and a reset. Every answer arrives on the
// main thread from a later frame.
#pragma once

#include <functional>
#include <optional>
#include <string>

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class DebugGeography { Disabled, EEA, NotEEA, RegulatedUSState, Other };

const char* ConsentStatusName(ConsentStatus status);

struct ConsentRequestParameters {
    bool underAgeOfConsent = false;
    // Set only in test mode: pretend the player is in this region.
    std::optional<DebugGeography> debugGeography;
};

class ConsentService {
  public:
    // The error message, or nothing when the step went through.
    using Done = std::function<void(const std::optional<std::string>& error)>;

    virtual ~ConsentService() = default;
    virtual bool CanRequestAds() const = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual void Update(const ConsentRequestParameters& parameters, Done done) = 0;
    virtual void LoadAndShowConsentFormIfRequired(Done done) = 0;
    virtual void ShowPrivacyOptionsForm(Done done) = 0;
    virtual void Reset() = 0;

    static ConsentService& Current();
};
