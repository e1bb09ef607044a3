/*
 * Checks how work done off the main thread is handed back: the result reaches its callback on the
 * main thread in a later frame, and not at all once its owner is gone or the engine is reset. The
 * tests step frames by hand and watch the pending count, which must return to zero even when a
 * result is dropped. For cancellation they start a worker that loops until its token is cancelled
 * and records what ended it.
 */
#include "platform/services/OutsideWork.h"

#include <gtest/gtest.h>

#include <thread>

#include "GameTest.h"
#include "ServiceTestSupport.h"

namespace {
class OutsideWorkTest : public GameTest {};

// Work that runs until it is cancelled (or 10 s have passed, so a broken cancel fails instead of hanging).
std::function<int(const CancelToken&)> UntilCancelled(std::atomic<bool>& sawCancel) {
    // The flag is captured by reference and written from the worker, so it must outlive the work;
    // the callers keep it on their stack until Reset or RequestQuit has waited.
    return [&sawCancel](const CancelToken& token) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!token.cancelled() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawCancel = token.cancelled();
        return 0;
    };
}

TEST_F(OutsideWorkTest, ResultsArriveOnTheMainThreadInALaterFrameNeverInsideTheCall) {
    GameObject& owner = Make("Owner");
    std::thread::id deliveredOn;
    // Stands for "not delivered yet", since the wait below takes a frame number of 0 or more as
    // delivery.
    int64_t deliveredInFrame = -1;
    const int64_t startedInFrame = Engine::Get().frameCount();
    OutsideWork::Get().Start<int>(
        &owner, [](const CancelToken&) { return 42; },
        [&](int value) {
            EXPECT_EQ(value, 42);
            deliveredOn = std::this_thread::get_id();
            deliveredInFrame = Engine::Get().frameCount();
        });
    EXPECT_EQ(deliveredInFrame, -1) << "delivered inside the call that started it";
    ASSERT_TRUE(StepUntil([&] { return deliveredInFrame >= 0; }));
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_GT(deliveredInFrame, startedInFrame);
    EXPECT_EQ(OutsideWork::Get().pending(), 0u);
}

TEST_F(OutsideWorkTest, APostedCompletionWaitsForTheNextFrameEvenWhenPostedDuringDelivery) {
    GameObject& owner = Make("Owner");
    std::vector<int64_t> frames;
    OutsideWork::Get().Post(&owner, [&] {
        frames.push_back(Engine::Get().frameCount());
        // Posted while completions are being delivered; if the same pass picked it up, the first
        // Step would leave two entries instead of one.
        OutsideWork::Get().Post(&owner, [&] { frames.push_back(Engine::Get().frameCount()); });
    });
    EXPECT_TRUE(frames.empty());
    Step();
    ASSERT_EQ(frames.size(), 1u);
    Step();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(OutsideWorkTest, AResultForAnOwnerThatIsGoneIsDropped) {
    struct Case {
        const char* what;
        bool destroyObject;
    };
    for (Case c : {Case{"engine object destroyed", true}, Case{"shared holder released", false}}) {
        SCOPED_TRACE(c.what);
        GameObject& object = Make("Owner");
        auto holder = std::make_shared<int>(0);
        bool delivered = false;
        WorkOwner owner = c.destroyObject ? WorkOwner(&object) : WorkOwner(holder);
        // The owner goes away right after this call and before any frame is stepped, so the result
        // always finds it gone.
        OutsideWork::Get().Start<int>(owner, [](const CancelToken&) { return 1; }, [&](int) { delivered = true; });
        if (c.destroyObject)
            GameObject::Destroy(&object);
        else
            holder.reset();
        // A dropped result must still be counted off, or pending would stay above zero and this
        // wait would run out.
        ASSERT_TRUE(StepUntil([] { return OutsideWork::Get().pending() == 0; }));
        Step(2);
        EXPECT_FALSE(delivered);
    }
}

TEST_F(OutsideWorkTest, ResetCancelsRunningWorkWaitsForItAndDeliversNothing) {
    GameObject& owner = Make("Owner");
    std::atomic<bool> sawCancel{false};
    bool delivered = false;
    OutsideWork::Get().Start<int>(&owner, UntilCancelled(sawCancel), [&](int) { delivered = true; });
    Step(3);
    // The worker cannot finish without a cancel, so it is still counted after three frames.
    EXPECT_EQ(OutsideWork::Get().pending(), 1u);
    Engine::Reset();
    // The worker sets the flag after leaving its loop, so reading true here shows that Reset
    // waited for it.
    EXPECT_TRUE(sawCancel) << "Reset returned before the worker had seen the cancel";
    EXPECT_EQ(OutsideWork::Get().pending(), 0u);
    Step(3);
    EXPECT_FALSE(delivered);
}

TEST_F(OutsideWorkTest, QuitCancelsWorkToo) {
    GameObject& owner = Make("Owner");
    std::atomic<bool> sawCancel{false};
    OutsideWork::Get().Start<int>(&owner, UntilCancelled(sawCancel), [](int) {});
    Engine::Get().RequestQuit();
    // No frame is stepped in between, so RequestQuit itself must cancel the work and wait for it.
    EXPECT_TRUE(sawCancel);
    EXPECT_EQ(OutsideWork::Get().pending(), 0u);
}
}  // namespace
