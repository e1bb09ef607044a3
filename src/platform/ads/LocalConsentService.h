// The consent service of this platform. It keeps the player's answers in
// consent.json in the data folder, its own file (clearing the game's stored
// keys leaves it alone, as a phone's consent library keeps its own), takes
// the player's region from data/consent.json ("EEA", "US_STATE", "NOT_EEA",
// "OTHER"), asks on in-game panels, and cannot update while offline. Either
// answer on a form settles the question (status obtained where consent is
// asked); what the player picked is kept beside it and shown in the privacy
// options, which the player may also leave with Cancel.
#pragma once

#include <memory>

#include "platform/ads/ConsentService.h"

class LocalConsentService : public ConsentService {
  public:
    static LocalConsentService& Get();

    bool CanRequestAds() const override;
    ConsentStatus consentStatus() const override;
    void Update(const ConsentRequestParameters& parameters, Done done) override;
    void LoadAndShowConsentFormIfRequired(Done done) override;
    void ShowPrivacyOptionsForm(Done done) override;
    void Reset() override;

    // Replaces the region of data/consent.json (tests, tools).
    void SetRegion(DebugGeography region);
    static std::string FilePath();

    struct State;

  private:
    LocalConsentService();
    std::unique_ptr<State> state_;
};
