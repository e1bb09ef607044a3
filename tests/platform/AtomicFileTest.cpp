/*
 * Checks that a file write is all or nothing: content goes to a neighbouring .tmp file that is
 * then renamed over the target. Some tests block a step with real folders, others make a chosen
 * file call fail through FileCallFailure. After each failure they look at what the target holds,
 * whether the temporary is gone and what was logged.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FileCallFailure.h"
#include "GameTest.h"
#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace {
class AtomicFileTest : public GameTest {
  protected:
    std::string Path(const std::string& name) const { return (fs::path(dataDir) / name).string(); }
};

TEST_F(AtomicFileTest, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    std::string path = Path("record.json");
    ASSERT_TRUE(AtomicFile::Write(path, "a much longer first version"));
    // Shorter than the first version, so any bytes left over from it would show in the read.
    ASSERT_TRUE(AtomicFile::Write(path, "second"));
    EXPECT_EQ(AtomicFile::Read(path), "second");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dataDir), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileTest, FailedTemporaryWriteLeavesTheOldFile) {
    std::string path = Path("record.json");
    ASSERT_TRUE(AtomicFile::Write(path, "old"));
    // A folder where the temporary file must go: the write cannot even start.
    fs::create_directory(path + ".tmp");

    EXPECT_FALSE(AtomicFile::Write(path, "new"));

    EXPECT_EQ(AtomicFile::Read(path), "old");
    EXPECT_TRUE(Logged("Could not create " + path + ".tmp"));
}

TEST_F(AtomicFileTest, FailedRenameLeavesTheOldFileAndNoTemporary) {
    std::string path = Path("record");
    // A folder with something in it cannot be replaced by a file, so the temporary is written but
    // the rename fails. The write must then remove its temporary and leave the folder's content
    // alone.
    fs::create_directory(path);
    fs::create_directory(path + "/inside");

    EXPECT_FALSE(AtomicFile::Write(path, "new"));

    EXPECT_TRUE(fs::is_directory(path + "/inside"));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_TRUE(Logged("Could not replace " + path));
}

TEST_F(AtomicFileTest, MissingFolderIsRefusedWithALogLine) {
    // Write does not make missing parent folders; it fails when it creates the temporary.
    std::string path = Path("no/such/folder/record.json");
    EXPECT_FALSE(AtomicFile::Write(path, "x"));
    EXPECT_TRUE(Logged("Could not create"));
    EXPECT_FALSE(AtomicFile::Read(path));
    EXPECT_FALSE(AtomicFile::Exists(path));
}

TEST_F(AtomicFileTest, ReadAndExistsTreatAFolderAsNoFile) {
    EXPECT_FALSE(AtomicFile::Exists(dataDir));
    EXPECT_TRUE(AtomicFile::Write(Path("f"), ""));
    EXPECT_TRUE(AtomicFile::Exists(Path("f")));
    // An empty file reads as an empty string, which differs from the no-value result of a failed
    // read.
    EXPECT_EQ(AtomicFile::Read(Path("f")), "");
    EXPECT_TRUE(AtomicFile::Remove(Path("f")));
    EXPECT_FALSE(AtomicFile::Exists(Path("f")));
}
// Each step of a write failing in turn. Before the rename the old file must
// stay whole and the write report failure; after it the new file is in place
// but the caller must hear that it may not survive a power cut.
TEST_F(AtomicFileTest, EveryFailingStepIsReportedForWhatItLeaves) {
    using Call = FileCallFailure::Call;
    // One failure to cause: the nth call of that kind made during the write, whether the new
    // content should be in place afterwards, and part of the expected log line. The second open
    // and second fsync come after the rename, so those rows expect replaced to be true.
    struct Case {
        Call call;
        int nth;
        bool replaced;
        const char* logged;
    };
    const Case cases[] = {
        {Call::Open, 1, false, "Could not create"},
        {Call::Write, 1, false, "Could not write"},
        {Call::Fsync, 1, false, "Could not write"},
        {Call::Close, 1, false, "Could not close"},
        {Call::Rename, 1, false, "Could not replace"},
        {Call::Open, 2, true, "may not be on the disk yet"},
        {Call::Fsync, 2, true, "may not be on the disk yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FileCallFailure::Name(c.call) + " #" + std::to_string(c.nth));
        // Without this, a line logged by an earlier row could satisfy the check of a later one
        // with the same message.
        Log::ClearCapture();
        std::string path = Path("record.json");
        // Also puts the old content back after a row that replaced it.
        ASSERT_TRUE(AtomicFile::Write(path, "old").durable);

        AtomicFile::WriteResult result;
        {
            // The inner block ends the injected failure before the file is read back, so the check
            // itself uses working calls.
            FileCallFailure failure(c.call, c.nth);
            result = AtomicFile::Write(path, "new");
            EXPECT_TRUE(failure.happened());
        }

        EXPECT_EQ(result.replaced, c.replaced);
        EXPECT_FALSE(result.durable);
        EXPECT_EQ(AtomicFile::Read(path), c.replaced ? "new" : "old");
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        EXPECT_TRUE(Logged(c.logged)) << "the log has no line with: " << c.logged;
    }
}

TEST_F(AtomicFileTest, FailingReadGivesNothingRatherThanPartOfTheFile) {
    std::string path = Path("record.json");
    // Large enough that reading takes at least three calls. The happened() check proves it; with a
    // smaller file the later failures might never occur and the loop would test nothing.
    ASSERT_TRUE(AtomicFile::Write(path, std::string(200000, 'x')));
    for (int nth : {1, 2, 3}) {
        FileCallFailure failure(FileCallFailure::Call::Read, nth);
        EXPECT_FALSE(AtomicFile::Read(path)) << "read #" << nth;
        EXPECT_TRUE(failure.happened());
    }
    EXPECT_EQ(AtomicFile::Read(path)->size(), 200000u);
}
}  // namespace
