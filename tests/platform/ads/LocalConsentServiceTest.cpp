/*
 * Drives the local consent service through its whole cycle on simulated frames: a region is set,
 * an update decides whether consent is required, a form is answered, and the result lands in a
 * file that the next run reads back. The tests press real buttons in the form objects and then
 * check three places against each other: the service's status, the visible forms and the stored
 * text. Order matters throughout, because the form call fails until an update has succeeded.
 * Engine::Reset stands for a restart that keeps the data folder, while the service's own Reset
 * also deletes the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "GameTest.h"
#include "platform/AtomicFile.h"
#include "platform/Device.h"
#include "platform/SettingsStore.h"
#include "platform/ads/LocalConsentService.h"
#include "platform/ui/Text.h"

namespace {
class LocalConsentServiceTest : public GameTest {
  protected:
    static LocalConsentService& consent() { return LocalConsentService::Get(); }

    // Runs one step of the service and returns its answer (an error or nothing).
    template <class Call>
    std::optional<std::string> Answer(Call call) {
        // The callback writes to these locals by reference, so it has to run before Answer
        // returns; the two steps below are the time it gets.
        bool answered = false;
        std::optional<std::string> error;
        call([&](const std::optional<std::string>& e) {
            answered = true;
            error = e;
        });
        // Callers must be able to rely on the callback coming in a later frame, never from within
        // the call they are still making.
        EXPECT_FALSE(answered) << "answered inside the call";
        Step(2);
        EXPECT_TRUE(answered);
        return error;
    }
    // No value means success, so EXPECT_FALSE(Update()) reads as "no error". A region given here
    // travels in the request, apart from the one set with SetRegion.
    std::optional<std::string> Update(std::optional<DebugGeography> region = std::nullopt) {
        ConsentRequestParameters p;
        p.debugGeography = region;
        return Answer([&](ConsentService::Done d) { consent().Update(p, std::move(d)); });
    }
    // A form that was never created counts as not shown, which is why the lookup result is tested
    // before its active state.
    static bool FormShown() {
        GameObject* form = GameObject::FindByPath("ConsentForms/ConsentForm");
        return form && form->activeInHierarchy();
    }
    // A missing file reads as empty text, so a check that some word is absent also passes when
    // nothing was stored.
    static std::string StoredFile() { return AtomicFile::Read(LocalConsentService::FilePath()).value_or(""); }
    // When the text is missing, the returned message names the path, so a failed comparison says
    // what could not be found.
    static std::string Shown(const std::string& path) {
        GameObject* object = GameObject::FindByPath(path);
        Text* text = object ? object->GetComponent<Text>() : nullptr;
        return text ? text->text : "(no text at " + path + ")";
    }
};

// The status says whether the question is settled; the answer itself is the kept choice.
TEST_F(LocalConsentServiceTest, EachRegionAndAnswerGivesItsStatusAndKeepsTheChoice) {
    struct Case {
        const char* name;
        DebugGeography region;
        std::optional<const char*> press;  // the consent form's button, when it shows
        ConsentStatus status;
        const char* storedChoice;  // in consent.json, or "" for none
    };
    const Case cases[] = {
        {"EEA, agreed", DebugGeography::EEA, "ConsentForms/ConsentForm/Card/Consent", ConsentStatus::Obtained,
         "\"choice\": \"personalised\""},
        {"EEA, refused", DebugGeography::EEA, "ConsentForms/ConsentForm/Card/DoNotConsent", ConsentStatus::Obtained,
         "\"choice\": \"nonPersonalised\""},
        {"regulated US state, agreed", DebugGeography::RegulatedUSState, "ConsentForms/ConsentForm/Card/Consent",
         ConsentStatus::Obtained, "\"choice\": \"personalised\""},
        {"regulated US state, refused", DebugGeography::RegulatedUSState,
         "ConsentForms/ConsentForm/Card/DoNotConsent", ConsentStatus::Obtained, "\"choice\": \"nonPersonalised\""},
        {"elsewhere", DebugGeography::Other, std::nullopt, ConsentStatus::NotRequired, ""},
        {"outside the EEA", DebugGeography::NotEEA, std::nullopt, ConsentStatus::NotRequired, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's answer, which would otherwise already settle this one.
        consent().Reset();
        consent().SetRegion(c.region);
        // Setting a region decides nothing by itself; the status moves only with the update below.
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
            // The form closes within the press itself, while the done callback is given two more
            // steps to arrive.
            EXPECT_FALSE(IsActive("ConsentForms/ConsentForm"));
            Step(2);
        } else {
            EXPECT_FALSE(FormShown());
        }
        EXPECT_TRUE(done);
        EXPECT_EQ(consent().consentStatus(), c.status);
        // Holds for refusals too: a settled question is enough to request ads, whichever way it
        // was answered.
        EXPECT_TRUE(consent().CanRequestAds());
        // Tests the first character: a row with an expected choice looks for it, and a row without
        // one demands that no choice was written at all.
        if (*c.storedChoice) EXPECT_NE(StoredFile().find(c.storedChoice), std::string::npos) << StoredFile();
        else EXPECT_EQ(StoredFile().find("choice"), std::string::npos) << StoredFile();
    }
}

// The next start reads the settled answer: the form does not come back, whichever was picked.
TEST_F(LocalConsentServiceTest, AnAnsweredFormIsNotShownAgainAtTheNextStart) {
    for (const char* button : {"Consent", "DoNotConsent"}) {
        SCOPED_TRACE(button);
        consent().Reset();
        consent().SetRegion(DebugGeography::EEA);
        Update();
        consent().LoadAndShowConsentFormIfRequired(nullptr);
        Step();
        ASSERT_TRUE(Press(std::string("ConsentForms/ConsentForm/Card/") + button));
        // Drops the running state but leaves the file, so what follows can only come from disk.
        Engine::Reset();
        consent().SetRegion(DebugGeography::EEA);
        EXPECT_TRUE(consent().CanRequestAds());
        EXPECT_FALSE(Update());
        // With nothing left to ask, the call must still answer, without an error and without a
        // form.
        EXPECT_FALSE(Answer([](ConsentService::Done d) { consent().LoadAndShowConsentFormIfRequired(std::move(d)); }));
        EXPECT_FALSE(FormShown());
    }
}

TEST_F(LocalConsentServiceTest, UpdateFailsOfflineAndKeepsTheStatus) {
    consent().SetRegion(DebugGeography::EEA);
    Device::SetNetworkReachable(false);
    // Comparing the optional with text fails on an empty optional too, so this demands an error
    // with exactly this wording.
    EXPECT_EQ(Update(), "The device is offline");
    EXPECT_EQ(consent().consentStatus(), ConsentStatus::Unknown);
    // The failed update does not count as an update, so the form call reports its own error
    // instead of showing anything.
    EXPECT_EQ(Answer([](ConsentService::Done d) { consent().LoadAndShowConsentFormIfRequired(std::move(d)); }),
              "The consent information has not been updated");
}

TEST_F(LocalConsentServiceTest, AnswersOutliveTheStoredKeysAndTheRun) {
    consent().SetRegion(DebugGeography::EEA);
    Update();
    consent().LoadAndShowConsentFormIfRequired(nullptr);
    Step();
    ASSERT_TRUE(Press("ConsentForms/ConsentForm/Card/Consent"));
    // Wiping and flushing the general settings must not touch the consent, which lives in a file
    // of its own.
    SettingsStore::DeleteAll();
    SettingsStore::Flush();
    Engine::Reset();  // a new run in the same data folder
    EXPECT_EQ(consent().consentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(consent().CanRequestAds()) << "a returning player may be asked for ads before any update";
    consent().Reset();
    EXPECT_FALSE(AtomicFile::Exists(LocalConsentService::FilePath()));
    EXPECT_EQ(consent().consentStatus(), ConsentStatus::Unknown);
}

TEST_F(LocalConsentServiceTest, ADamagedFileIsKeptAsideAndAskedAgain) {
    // One sample per kind of damage: text that does not parse, a status of the wrong type, an
    // unknown status name, a list where an object belongs, and a good status beside a choice of
    // the wrong type.
    for (const char* text :
         {"not json", R"({"status": 3})", R"({"status": "maybe"})", "[]", R"({"status": "obtained", "choice": 1})"}) {
        SCOPED_TRACE(text);
        // Removes the copies set aside by earlier rounds, so the count below covers this sample
        // alone.
        for (const auto& entry : std::filesystem::directory_iterator(dataDir))
            if (entry.path().filename().string().starts_with("consent.json.damaged-")) std::filesystem::remove(entry);
        ASSERT_TRUE(AtomicFile::Write(LocalConsentService::FilePath(), text));
        Engine::Reset();
        // Cleared after the reset, so the damage message must come from the first use of the
        // service below and not from an earlier round.
        Log::ClearCapture();
        consent().SetRegion(DebugGeography::EEA);
        EXPECT_EQ(consent().consentStatus(), ConsentStatus::Unknown);
        EXPECT_TRUE(Logged("is damaged; kept as"));
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir))
            if (entry.path().filename().string().starts_with("consent.json.damaged-"))
                kept.push_back(AtomicFile::Read(entry.path().string()).value_or(""));
        // Exactly one copy, holding the same text that was written: the damaged content is
        // preserved, not repaired.
        EXPECT_EQ(kept, std::vector<std::string>{text});
        EXPECT_FALSE(Update());
        EXPECT_NE(StoredFile().find("required"), std::string::npos) << "asked again: " << StoredFile();
    }
}

TEST_F(LocalConsentServiceTest, AnAnswerFromAnotherRegionIsNotCarriedOver) {
    consent().SetRegion(DebugGeography::EEA);
    Update();
    consent().LoadAndShowConsentFormIfRequired(nullptr);
    Step();
    ASSERT_TRUE(Press("ConsentForms/ConsentForm/Card/Consent"));
    // The region in the request prevails over the EEA set above. The old answer no longer counts,
    // so the status falls back to Required and the choice leaves the file.
    EXPECT_FALSE(Update(DebugGeography::RegulatedUSState));
    EXPECT_EQ(consent().consentStatus(), ConsentStatus::Required);
    EXPECT_EQ(StoredFile().find("choice"), std::string::npos) << StoredFile();
}

// The privacy options show the choice in force, change it, or leave it with Cancel.
TEST_F(LocalConsentServiceTest, PrivacyOptionsShowChangeOrKeepTheChoice) {
    consent().SetRegion(DebugGeography::EEA);
    Update();
    const char* choice = "ConsentForms/PrivacyOptions/Card/Choice";
    struct Visit {
        const char* press;
        const char* shownBefore;
        const char* storedAfter;
    };
    // The visits build on each other, so their order matters: each shownBefore is what the
    // previous visit stored. The quotes in storedAfter keep "personalised" from matching inside
    // "nonPersonalised".
    const Visit visits[] = {
        {"Allow", "Your choice now: none made yet", "\"personalised\""},
        {"Refuse", "Your choice now: Personalised ads", "\"nonPersonalised\""},
        {"Cancel", "Your choice now: Non-personalised only", "\"nonPersonalised\""},
    };
    for (const Visit& step : visits) {
        SCOPED_TRACE(step.press);
        // The button is pressed inside the call, so Answer also proves that a press does not run
        // the callback at once. A failing ASSERT_TRUE leaves only this lambda, and the checks
        // after it still run.
        EXPECT_FALSE(Answer([&](ConsentService::Done d) {
            consent().ShowPrivacyOptionsForm(std::move(d));
            EXPECT_TRUE(IsActive("ConsentForms/PrivacyOptions"));
            EXPECT_EQ(Shown(choice), step.shownBefore);
            ASSERT_TRUE(Press(std::string("ConsentForms/PrivacyOptions/Card/") + step.press));
        }));
        EXPECT_FALSE(IsActive("ConsentForms/PrivacyOptions"));
        EXPECT_EQ(consent().consentStatus(), ConsentStatus::Obtained);
        EXPECT_TRUE(consent().CanRequestAds());
        EXPECT_NE(StoredFile().find(step.storedAfter), std::string::npos) << StoredFile();
    }
    Engine::Reset();
    // Neither a region nor an update comes first here: the options form opens at once with the
    // choice read from the file.
    consent().ShowPrivacyOptionsForm(nullptr);
    EXPECT_EQ(Shown(choice), "Your choice now: Non-personalised only") << "the choice outlives the run";
}

TEST_F(LocalConsentServiceTest, TheShippedRegionAsksForConsent) {
    // No SetRegion call here, so the service has to find its region by itself, without logging
    // that none is named.
    EXPECT_FALSE(Update());
    EXPECT_FALSE(Logged("names no region"));
    EXPECT_EQ(consent().consentStatus(), ConsentStatus::Required);
}
}  // namespace
