// Whatever stops a save half way, a kill at any moment or any one disk call
// failing, the next start must find the save from before or the one being
// written, and the stored keys likewise: never a reset, never a damaged file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "FileCallFailure.h"
#include "SaveFileTest.h"

namespace {
constexpr const char* kCountKey = "SavesMade";

class CrashSafetyTest : public SaveFileTest {
  protected:
    // What the next start sees: the cash of the save it loaded, and the key.
    struct Loaded {
        float coins;
        int stored;
    };
    Loaded NextStart() {
        Restart();
        EXPECT_FALSE(Logged(kModified)) << "the progress was reset";
        EXPECT_FALSE(Logged("damaged")) << "a file was torn";
        return {SaveData::Instance->coins, SettingsStore::GetInt(kCountKey, -1)};
    }

    // Saves ever higher counts as cash and as a stored key, and reports each
    // finished pair on `report`, until it is killed.
    [[noreturn]] static void SaveForever(int report, int from) {
        for (int count = from;; ++count) {
            SaveData::Instance->coins = static_cast<float>(count);
            GPDataBase::SaveProgress();
            SettingsStore::SetInt(kCountKey, count);
            SettingsStore::Flush();
            if (::write(report, &count, sizeof count) != sizeof count) ::_exit(1);
        }
    }

    // The last count the child finished before it died, or `before` if none.
    static int LastReported(int report, int before) {
        int count = 0, last = before;
        while (::read(report, &count, sizeof count) == sizeof count) last = count;
        return last;
    }
};

TEST_F(CrashSafetyTest, KilledAtAnyMomentOfSavingTheNextStartHasTheOldOrTheNewSave) {
    Boot();
    std::mt19937 random(20261224);
    int saved = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            SaveForever(pipe[1], saved + 1);
        }
        ::close(pipe[1]);
        // Let it finish a few saves now and then, and kill it somewhere inside the next.
        int finished = static_cast<int>(random() % 3);
        for (int i = 0, count = 0; i < finished && ::read(pipe[0], &count, sizeof count) == sizeof count; ++i)
            saved = count;
        ::usleep(static_cast<useconds_t>(random() % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";
        saved = LastReported(pipe[0], saved);
        ::close(pipe[0]);

        Loaded loaded = NextStart();
        EXPECT_GE(loaded.coins, saved) << "a finished save was lost";
        EXPECT_LE(loaded.coins, saved + 1) << "a save that was never made came back";
        if (saved > 0) {
            EXPECT_GE(loaded.stored, saved);
            EXPECT_LE(loaded.stored, saved + 1);
        }
        // The next child goes on from what this start loaded.
        saved = static_cast<int>(loaded.coins);
        SettingsStore::SetInt(kCountKey, saved);
        ASSERT_TRUE(SettingsStore::Flush());
    }
}

TEST_F(CrashSafetyTest, AnyOneDiskCallFailingLeavesTheOldOrTheNewSave) {
    using Call = FileCallFailure::Call;
    Boot();
    int saved = 0;
    for (Call call : {Call::Open, Call::Write, Call::Fsync, Call::Close, Call::Rename}) {
        int failed = 0;
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(FileCallFailure::Name(call) + " #" + std::to_string(nth));
            bool reached = false;
            {
                FileCallFailure failure(call, nth);
                SaveData::Instance->coins = static_cast<float>(saved + 1);
                GPDataBase::SaveProgress();
                SettingsStore::SetInt(kCountKey, saved + 1);
                SettingsStore::Flush();
                reached = failure.happened();
            }
            if (!reached) break;
            ++failed;
            Loaded loaded = NextStart();
            EXPECT_TRUE(loaded.coins == saved || loaded.coins == saved + 1) << loaded.coins;
            EXPECT_TRUE(loaded.stored == saved || loaded.stored == saved + 1 ||
                        (saved == 0 && loaded.stored == -1))
                << loaded.stored;
            saved = static_cast<int>(loaded.coins);
            SettingsStore::SetInt(kCountKey, saved);
            ASSERT_TRUE(SettingsStore::Flush());
        }
        // A save and a flush each make every kind of call at least once.
        EXPECT_GE(failed, 2) << FileCallFailure::Name(call) << " was never made to fail";
    }
}
}  // namespace
