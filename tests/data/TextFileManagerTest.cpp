#include <gtest/gtest.h>

#include <filesystem>

#include "DataTestSupport.h"
#include "data/AtomicTextFileWriter.h"
#include "data/TextFileManager.h"
#include "data/TextLineReader.h"

namespace {

using datatest::kBom;
using game::TextFileManager;
using game::TextLineReader;

class TextFileManagerTest : public datatest::SaveDirTest {};

TEST(TextLineReaderTest, SplitsAtEveryLineEndAndSkipsTheByteOrderMark) {
    TextLineReader r(std::string(kBom) + "a\nb\r\nc\rd\n\ne");
    std::vector<std::string> lines;
    while (r.Peek() >= 0) lines.push_back(*r.ReadLine());
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
    EXPECT_FALSE(r.ReadLine().has_value());
    EXPECT_EQ(r.Peek(), -1);

    TextLineReader rest("1\nfirst\nsecond\n");
    EXPECT_EQ(*rest.ReadLine(), "1");
    EXPECT_EQ(rest.ReadToEnd(), "first\nsecond\n");
    EXPECT_TRUE(rest.AtEnd());
}

TEST_F(TextFileManagerTest, OutcomeTextsOfFailedOpens) {
    EXPECT_FALSE(TextFileManager::GetAssetFileReader("CSVData/NoSuchTable"));
    EXPECT_EQ(TextFileManager::strLoadError, "Resource.Load>null:GetAssetFileReader(CSVData/NoSuchTable)");
    EXPECT_FALSE(TextFileManager::AssetFileReader);

    EXPECT_FALSE(TextFileManager::GetSaveFileReader("temp9999.csv"));
    EXPECT_EQ(TextFileManager::strLoadError.rfind("Exception:GetSaveFileReader(temp9999.csv)", 0), 0u)
        << TextFileManager::strLoadError;
    EXPECT_NE(TextFileManager::strLoadError.find("No such file"), std::string::npos);

    // A directory where the file should be cannot be read either.
    std::filesystem::create_directory(PathOf("temp0002.csv"));
    EXPECT_FALSE(TextFileManager::GetSaveFileReader("temp0002.csv"));
    EXPECT_EQ(TextFileManager::strLoadError.rfind("Exception:GetSaveFileReader(temp0002.csv)", 0), 0u);
}

TEST_F(TextFileManagerTest, ClosingAnEmptySlotDoesNothingAndLogsNothing) {
    log_.Clear();
    TextFileManager::CloseAssetFileReader();
    TextFileManager::CloseSaveFileReader();
    EXPECT_FALSE(TextFileManager::CloseSaveFileWriter());
    EXPECT_TRUE(log_.entries().empty());
}

TEST_F(TextFileManagerTest, PackagedNewsOpensAsText) {
    ASSERT_TRUE(TextFileManager::GetAssetFileReader("CSVData/News"));
    EXPECT_EQ(TextFileManager::strLoadError, "true:GetAssetFileReader(CSVData/News)");
    EXPECT_EQ(*TextFileManager::AssetFileReader->ReadLine(), "1");
    TextFileManager::CloseAssetFileReader();
    EXPECT_TRUE(log_.Contains("Close AssetFileReader"));
    EXPECT_FALSE(TextFileManager::AssetFileReader);
}

TEST_F(TextFileManagerTest, WriterStartsWithByteOrderMarkAndReaderSkipsIt) {
    ASSERT_TRUE(TextFileManager::GetSaveFileWriter("temp0001.csv"));
    EXPECT_EQ(TextFileManager::strSaveError, "true:GetSaveFileWriter(temp0001.csv)");
    TextFileManager::SaveFileWriter->WriteLine("0,1,1,0");
    EXPECT_TRUE(TextFileManager::CloseSaveFileWriter());
    EXPECT_EQ(Get("temp0001.csv"), std::string(kBom) + "0,1,1,0\n");

    ASSERT_TRUE(TextFileManager::GetSaveFileReader("temp0001.csv"));
    EXPECT_EQ(*TextFileManager::SaveFileReader->ReadLine(), "0,1,1,0");
    TextFileManager::CloseSaveFileReader();
    EXPECT_TRUE(log_.Contains("Close SaveFileReader"));
}

// The old file must survive every way a save can go wrong: the writer not opening,
// the process dying between open and close, and the final replace failing.
TEST_F(TextFileManagerTest, OldFileSurvivesEveryFailedSave) {
    const std::string old = std::string(kBom) + "old content\n";
    Put("temp0002.csv", old);

    // The temporary path is taken by a directory: the writer does not open (works as root).
    std::filesystem::create_directory(PathOf(game::AtomicTextFileWriter::TemporaryPathFor("temp0002.csv")));
    EXPECT_FALSE(TextFileManager::GetSaveFileWriter("temp0002.csv"));
    EXPECT_EQ(TextFileManager::strSaveError.rfind("Exception:GetSaveFileWriter(temp0002.csv)", 0), 0u);
    EXPECT_EQ(Get("temp0002.csv"), old);
    std::filesystem::remove(PathOf("temp0002.csv.tmp"));

    // Opened and written but never closed (a crash): the old file is untouched.
    ASSERT_TRUE(TextFileManager::GetSaveFileWriter("temp0002.csv"));
    TextFileManager::SaveFileWriter->WriteLine("new content");
    EXPECT_EQ(Get("temp0002.csv"), old);
    TextFileManager::SaveFileWriter.reset();  // dropped without committing
    EXPECT_EQ(Get("temp0002.csv"), old);
    EXPECT_FALSE(Exists("temp0002.csv.tmp"));

    // A committed write replaces it whole.
    ASSERT_TRUE(TextFileManager::GetSaveFileWriter("temp0002.csv"));
    TextFileManager::SaveFileWriter->WriteLine("new content");
    EXPECT_TRUE(TextFileManager::CloseSaveFileWriter());
    EXPECT_EQ(Get("temp0002.csv"), std::string(kBom) + "new content\n");
    EXPECT_FALSE(Exists("temp0002.csv.tmp"));
}

TEST_F(TextFileManagerTest, FailedReplaceReportsFalseAndLeavesNoTemporary) {
    // The target is a non-empty directory, so the final rename cannot succeed.
    std::filesystem::create_directories(PathOf("temp0005.csv") / "keep");
    ASSERT_TRUE(TextFileManager::GetSaveFileWriter("temp0005.csv"));
    TextFileManager::SaveFileWriter->WriteLine("x");
    EXPECT_FALSE(TextFileManager::CloseSaveFileWriter());
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("temp0005.csv") / "keep"));
    EXPECT_FALSE(Exists("temp0005.csv.tmp"));
    EXPECT_TRUE(log_.Contains("old file kept"));
    EXPECT_FALSE(TextFileManager::SaveFileWriter);
}

// When the unusable file cannot be moved aside (here its new name would be longer
// than a file name may be), no writer may replace it for the rest of the run.
TEST_F(TextFileManagerTest, AFileThatCannotBeKeptAsideIsNeverOverwritten) {
    const std::string name = std::string(240, 'p') + ".csv";
    Put(name, "precious");
    EXPECT_FALSE(TextFileManager::KeepAside(name, "check values do not match"));
    EXPECT_TRUE(log_.Contains("Cannot keep aside"));
    EXPECT_TRUE(TextFileManager::TakeKeptAside().empty());
    EXPECT_FALSE(TextFileManager::GetSaveFileWriter(name));
    EXPECT_NE(TextFileManager::strSaveError.find("could not be kept aside"), std::string::npos);
    EXPECT_EQ(Get(name), "precious");
    EXPECT_TRUE(TextFileManager::GetSaveFileWriter("temp0002.csv")) << "other files are written as before";
    TextFileManager::SaveFileWriter.reset();

    // Two files kept aside within one second get names of their own.
    Put("temp0003.csv", "first");
    ASSERT_TRUE(TextFileManager::KeepAside("temp0003.csv", "one"));
    Put("temp0003.csv", "second");
    ASSERT_TRUE(TextFileManager::KeepAside("temp0003.csv", "two"));
    const std::vector<std::string> kept = TextFileManager::TakeKeptAside();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(kept[0], kept[1]);
    EXPECT_EQ(Get(kept[0]) + Get(kept[1]), "firstsecond");
}

}  // namespace
