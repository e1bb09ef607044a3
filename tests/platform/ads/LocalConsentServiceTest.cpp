#include <gtest/gtest.h>

#include <optional>

#include "GameTest.h"
#include "platform/AtomicFile.h"
#include "platform/Device.h"
#include "platform/SettingsStore.h"
#include "platform/ads/LocalConsentService.h"

namespace {
class LocalConsentServiceTest : public GameTest {
  protected:
    static LocalConsentService& consent() { return LocalConsentService::Get(); }

    // Runs one step of the service and returns its answer (an error or nothing).
    template <class Call>
    std::optional<std::string> Answer(Call call) {
        bool answered = false;
        std::optional<std::string> error;
        call([&](const std::optional<std::string>& e) {
            answered = true;
            error = e;
        });
        EXPECT_FALSE(answered) << "answered inside the call";
        Step(2);
        EXPECT_TRUE(answered);
        return error;
    }
    std::optional<std::string> Update(std::optional<DebugGeography> region = std::nullopt) {
        ConsentRequestParameters p;
        p.debugGeography = region;
        return Answer([&](ConsentService::Done d) { consent().Update(p, std::move(d)); });
    }
};

TEST_F(LocalConsentServiceTest, EachRegionAndAnswerGivesItsStatus) {
    struct Case {
        const char* name;
        DebugGeography region;
        std::optional<const char*> press;  // the consent form's button, when it shows
        ConsentStatus status;
        bool canRequestAds;
    };
    const Case cases[] = {
        {"EEA, agreed", DebugGeography::EEA, "ConsentForms/ConsentForm/Card/Consent", ConsentStatus::Obtained, true},
        {"EEA, refused", DebugGeography::EEA, "ConsentForms/ConsentForm/Card/DoNotConsent", ConsentStatus::Required,
         false},
        {"regulated US state, agreed", DebugGeography::RegulatedUSState, "ConsentForms/ConsentForm/Card/Consent",
         ConsentStatus::Obtained, true},
        {"elsewhere", DebugGeography::Other, std::nullopt, ConsentStatus::NotRequired, true},
        {"outside the EEA", DebugGeography::NotEEA, std::nullopt, ConsentStatus::NotRequired, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        consent().Reset();
        consent().SetRegion(c.region);
        EXPECT_EQ(consent().consentStatus(), ConsentStatus::Unknown);
        EXPECT_FALSE(Update());
        bool done = false;
        consent().LoadAndShowConsentFormIfRequired([&](const std::optional<std::string>& e) {
            EXPECT_FALSE(e);
            done = true;
        });
        Step(2);
        if (c.press) {
            EXPECT_FALSE(done) << "done before the player answered";
            EXPECT_TRUE(IsActive("ConsentForms/ConsentForm"));
            ASSERT_TRUE(Press(*c.press));
            EXPECT_FALSE(IsActive("ConsentForms/ConsentForm"));
            Step(2);
        } else {
            EXPECT_FALSE(GameObject::FindByPath("ConsentForms/ConsentForm") &&
                         GameObject::FindByPath("ConsentForms/ConsentForm")->activeInHierarchy());
        }
        EXPECT_TRUE(done);
        EXPECT_EQ(consent().consentStatus(), c.status);
        EXPECT_EQ(consent().CanRequestAds(), c.canRequestAds);
    }
}

TEST_F(LocalConsentServiceTest, UpdateFailsOfflineAndKeepsTheStatus) {
    consent().SetRegion(DebugGeography::EEA);
    Device::SetNetworkReachable(false);
    EXPECT_EQ(Update(), "The device is offline");
    EXPECT_EQ(consent().consentStatus(), ConsentStatus::Unknown);
    EXPECT_EQ(Answer([](ConsentService::Done d) { consent().LoadAndShowConsentFormIfRequired(std::move(d)); }),
              "The consent information has not been updated");
}

TEST_F(LocalConsentServiceTest, AnswersOutliveTheStoredKeysAndTheRun) {
    consent().SetRegion(DebugGeography::EEA);
    Update();
    consent().LoadAndShowConsentFormIfRequired(nullptr);
    Step();
    ASSERT_TRUE(Press("ConsentForms/ConsentForm/Card/Consent"));
    SettingsStore::DeleteAll();
    SettingsStore::Flush();
    Engine::Reset();  // a new run in the same data folder
    EXPECT_EQ(consent().consentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(consent().CanRequestAds()) << "a returning player may be asked for ads before any update";
    consent().Reset();
    EXPECT_FALSE(AtomicFile::Exists(LocalConsentService::FilePath()));
    EXPECT_EQ(consent().consentStatus(), ConsentStatus::Unknown);
}

TEST_F(LocalConsentServiceTest, ADamagedFileIsAskedAgain) {
    for (const char* text : {"not json", R"({"status": 3})", R"({"status": "maybe"})", "[]"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(AtomicFile::Write(LocalConsentService::FilePath(), text));
        Engine::Reset();
        Log::ClearCapture();
        EXPECT_EQ(consent().consentStatus(), ConsentStatus::Unknown);
        EXPECT_TRUE(Logged("is damaged; consent will be asked again"));
    }
}

TEST_F(LocalConsentServiceTest, AnAnswerFromAnotherRegionIsNotCarriedOver) {
    consent().SetRegion(DebugGeography::EEA);
    Update();
    consent().LoadAndShowConsentFormIfRequired(nullptr);
    Step();
    ASSERT_TRUE(Press("ConsentForms/ConsentForm/Card/Consent"));
    EXPECT_FALSE(Update(DebugGeography::RegulatedUSState));
    EXPECT_EQ(consent().consentStatus(), ConsentStatus::Required);
}

TEST_F(LocalConsentServiceTest, PrivacyOptionsChangeTheAnswer) {
    consent().SetRegion(DebugGeography::EEA);
    Update();
    EXPECT_FALSE(Answer([&](ConsentService::Done d) {
        consent().ShowPrivacyOptionsForm(std::move(d));
        EXPECT_TRUE(IsActive("ConsentForms/PrivacyOptions"));
        ASSERT_TRUE(Press("ConsentForms/PrivacyOptions/Card/Allow"));
    }));
    EXPECT_EQ(consent().consentStatus(), ConsentStatus::Obtained);
    consent().ShowPrivacyOptionsForm(nullptr);
    ASSERT_TRUE(Press("ConsentForms/PrivacyOptions/Card/Refuse"));
    EXPECT_EQ(consent().consentStatus(), ConsentStatus::Required);
    EXPECT_FALSE(consent().CanRequestAds());
}

TEST_F(LocalConsentServiceTest, TheShippedRegionAsksForConsent) {
    EXPECT_FALSE(Update());
    EXPECT_FALSE(Logged("names no region"));
    EXPECT_EQ(consent().consentStatus(), ConsentStatus::Required);
}
}  // namespace
