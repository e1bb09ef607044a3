#include <gtest/gtest.h>

#include <filesystem>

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
    fs::create_directory(path);
    fs::create_directory(path + "/inside");

    EXPECT_FALSE(AtomicFile::Write(path, "new"));

    EXPECT_TRUE(fs::is_directory(path + "/inside"));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_TRUE(Logged("Could not replace " + path));
}

TEST_F(AtomicFileTest, MissingFolderIsRefusedWithALogLine) {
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
    EXPECT_EQ(AtomicFile::Read(Path("f")), "");
    EXPECT_TRUE(AtomicFile::Remove(Path("f")));
    EXPECT_FALSE(AtomicFile::Exists(Path("f")));
}
}  // namespace
