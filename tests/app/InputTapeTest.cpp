/*
 * Checks that recorded input survives the round trip from frames to tape to text and back, and
 * that a malformed text is refused with the number of the line at fault. Recording stores only
 * what differs between one frame and the next, and TapePlayer rebuilds the full input of a frame
 * from those changes, asked here in rising frame order.
 */
#include "app/InputTape.h"

#include <gtest/gtest.h>

namespace {
using Kind = InputTape::Change::Kind;
}  // namespace

TEST(InputTapeTest, ARecordingPlaysBackTheSameInputFrameByFrame) {
    std::vector<InputFrame> frames(6);
    frames[1].Set(Key::W, true);
    frames[2] = frames[1];
    frames[2].Set(PadAxis::LeftX, -0.4234f);
    frames[3] = frames[2];
    frames[3].Set(PadAxis::LeftX, -0.4249f);  // moved less than a hundredth: no change on the tape
    frames[3].Set(PadButton::A, true);
    frames[4] = frames[3];
    frames[4].Set(Key::W, false);
    frames[5] = frames[4];

    InputTape tape;
    tape.level = 1;
    tape.seed = 7;
    tape.scene = "Gameplay";
    // Starts at 1 because Record needs the frame before; frame 0 has nothing held, so the tape
    // loses nothing by leaving it out.
    for (size_t f = 1; f < frames.size(); ++f) tape.Record(static_cast<int64_t>(f), frames[f], frames[f - 1]);
    tape.endFrame = 6;
    // W down at frame 1, the stick at 2, A down at 3 and W up at 4; the stick's move of 0.0015 at
    // frame 3 and the unchanged frame 5 add nothing.
    EXPECT_EQ(tape.changes.size(), 4u) << tape.Text();

    std::string error;
    std::optional<InputTape> read = InputTape::Parse(tape.Text(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->level, 1);
    EXPECT_EQ(read->seed, 7u);
    EXPECT_EQ(read->scene, "Gameplay");
    EXPECT_EQ(read->endFrame, 6);
    EXPECT_EQ(read->Text(), tape.Text()) << "written again, it reads the same";

    TapePlayer player(*read);
    for (size_t f = 0; f < frames.size(); ++f) {
        const InputFrame& played = player.At(static_cast<int64_t>(f));
        EXPECT_EQ(played.keys, frames[f].keys) << "frame " << f;
        EXPECT_EQ(played.pad, frames[f].pad) << "frame " << f;
        EXPECT_NEAR(played.Axis(PadAxis::LeftX), frames[f].Axis(PadAxis::LeftX), 0.01f) << "frame " << f;
    }
    // endFrame is one past the last frame recorded: frames 0 to 5 play, and 6 is finished.
    EXPECT_FALSE(player.finished(5));
    EXPECT_TRUE(player.finished(6));
}

TEST(InputTapeTest, ADamagedFileIsRefusedWithTheLineThatIsWrong) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string head = "citybite-input 1\n";
    const std::vector<Case> cases = {
        {"", "line 0: the file is empty"},
        {"some other file\n", "line 1: not a recorded input file (it should start 'citybite-input 1')"},
        {head + "10 key W 1\n", "line 2: no 'end' line: the recording did not finish"},
        {head + "end 5\n10 key W 1\n", "line 3: a change comes after the end"},
        {head + "end 50\n10 key Wx 1\n", "line 3: no key named 'Wx'"},
        {head + "end 50\n10 key W 2\n", "line 3: a key or button is 1 (down) or 0 (up)"},
        {head + "end 50\n10 axis LeftX 3\n", "line 3: an axis is a number from -1 to 1"},
        {head + "end 50\n10 axis LeftX nan\n", "line 3: an axis is a number from -1 to 1"},
        {head + "end 50\n10 pad PadZ 1\n", "line 3: no controller button named 'PadZ'"},
        {head + "end 50\n20 key W 1\n10 key W 0\n", "line 4: frame 10 comes after a later one"},
        {head + "end 50\n-3 key W 1\n", "line 3: '-3' is neither a setting nor a frame"},
        {head + "level 0\nend 5\n", "line 2: the level is a number from 1"},
        {head + "end 50\n10 mouse L 1\n", "line 3: a change is 'key', 'pad' or 'axis', not 'mouse'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputTape::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // A note line, CRLF line endings and a recording that ends at frame 0 with no changes are all
    // accepted.
    std::string error;
    EXPECT_TRUE(InputTape::Parse(head + "# a note\r\nend 0\r\n", error)) << error;
}
