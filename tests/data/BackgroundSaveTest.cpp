#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DataTestSupport.h"
#include "data/AtomicTextFileWriter.h"
#include "data/TextFileManager.h"

namespace {

using datatest::kBom;
using game::AtomicTextFileWriter;
using game::TextFileManager;

class BackgroundSaveTest : public datatest::SaveDirTest {
protected:
    void SetUp() override {
        SaveDirTest::SetUp();
        TextFileManager::SetBackgroundSaves(true);
    }
    void TearDown() override {
        TextFileManager::SetBackgroundSaves(false);
        SaveDirTest::TearDown();
    }
    static bool Save(const std::string& name, const std::string& line) {
        if (!TextFileManager::GetSaveFileWriter(name)) return false;
        TextFileManager::SaveFileWriter->WriteLine(line);
        return TextFileManager::CloseSaveFileWriter();
    }
};

TEST_F(BackgroundSaveTest, NewestTextOfEveryFileLandsAndReadersSeeIt) {
    Put("temp0002.csv", std::string(kBom) + "old\n");
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(Save("temp0002.csv", "play " + std::to_string(i)));
        ASSERT_TRUE(Save("temp0008.csv", "counts " + std::to_string(i)));
    }
    // No wait before the read: the reader must not see the old text.
    ASSERT_TRUE(TextFileManager::GetSaveFileReader("temp0002.csv"));
    EXPECT_EQ(*TextFileManager::SaveFileReader->ReadLine(), "play 19");
    TextFileManager::CloseSaveFileReader();

    EXPECT_TRUE(TextFileManager::FinishSaves());
    EXPECT_EQ(Get("temp0008.csv"), std::string(kBom) + "counts 19\n");
    EXPECT_FALSE(Exists("temp0002.csv.tmp"));
    EXPECT_FALSE(Exists("temp0008.csv.tmp"));
}

// Handing a text over does no file work at all, so a failure can only show later:
// it is logged on the game's thread and the old file stays.
TEST_F(BackgroundSaveTest, FailureIsReportedLaterAndKeepsTheOldFile) {
    const std::string old = std::string(kBom) + "old content\n";
    Put("temp0002.csv", old);
    std::filesystem::create_directory(PathOf(AtomicTextFileWriter::TemporaryPathFor("temp0002.csv")));
    EXPECT_TRUE(Save("temp0002.csv", "new content"));
    EXPECT_FALSE(TextFileManager::FinishSaves());
    EXPECT_TRUE(log_.Contains("old file kept"));
    EXPECT_EQ(Get("temp0002.csv"), old);

    std::filesystem::remove(PathOf("temp0002.csv.tmp"));
    EXPECT_TRUE(Save("temp0002.csv", "new content"));
    EXPECT_TRUE(TextFileManager::FinishSaves());
    EXPECT_EQ(Get("temp0002.csv"), std::string(kBom) + "new content\n");
}

TEST_F(BackgroundSaveTest, WriterDroppedBeforeCloseTouchesNothing) {
    const std::string old = std::string(kBom) + "old content\n";
    Put("temp0005.csv", old);
    ASSERT_TRUE(TextFileManager::GetSaveFileWriter("temp0005.csv"));
    TextFileManager::SaveFileWriter->WriteLine("half a save");
    EXPECT_FALSE(Exists("temp0005.csv.tmp"));
    TextFileManager::SaveFileWriter.reset();
    EXPECT_TRUE(TextFileManager::FinishSaves());
    EXPECT_EQ(Get("temp0005.csv"), old);
    EXPECT_FALSE(Exists("temp0005.csv.tmp"));
}

// A game that quits right after its last save must still leave that save on the disk.
TEST_F(BackgroundSaveTest, PendingSaveLandsWhenTheProcessExits) {
    // The child runs this test afresh (the save thread does not survive a fork) and
    // saves into the parent's folder, not the one its own set-up made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::setenv("BP_BACKGROUND_SAVE_DIR", dir_.c_str(), 0);
    EXPECT_EXIT(
        {
            eng::Application::SetPersistentDataPath(std::getenv("BP_BACKGROUND_SAVE_DIR"));
            for (int i = 0; i < 50; ++i) Save("temp000" + std::to_string(1 + i % 8) + ".csv", "line " + std::to_string(i));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    ::unsetenv("BP_BACKGROUND_SAVE_DIR");
    for (int f = 1; f <= 8; ++f) {
        const int last = (f - 1) + 8 * ((49 - (f - 1)) / 8);  // the last i with i % 8 == f - 1
        EXPECT_EQ(Get("temp000" + std::to_string(f) + ".csv"), std::string(kBom) + "line " + std::to_string(last) + "\n");
    }
}

}  // namespace
