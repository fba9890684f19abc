#pragma once
// The one way the game reads and writes text files: three process-wide slots, each
// holding at most one open stream. Callers open with a Get operation (true or false),
// use the stream in the slot, then release it with the matching Close operation.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/AtomicTextFileWriter.h"
#include "data/TextLineReader.h"
#include "engine/BoundedFile.h"
#include "engine/Object.h"

namespace game {

class TextFileManager : public eng::ComponentOf<TextFileManager> {
public:
    static constexpr const char* kTypeName = "TextFileManager";
    static void Describe(eng::Fields<TextFileManager>&) {}

    // Reader over a packaged text resource; empty when closed.
    static inline std::unique_ptr<TextLineReader> AssetFileReader;
    // Reader over a save file, byte-order mark skipped; empty when closed.
    static inline std::unique_ptr<TextLineReader> SaveFileReader;
    // Writer of a save file; the old file is replaced only when it is closed.
    static inline std::unique_ptr<AtomicTextFileWriter> SaveFileWriter;
    // Outcome of the last reader and writer opens.
    static inline std::string strLoadError;
    static inline std::string strSaveError;
    // Why the last GetSaveFileReader failed; Missing is a file that is not there.
    static inline eng::BoundedFile::Problem loadProblem = eng::BoundedFile::Problem::None;

    // strAssetFileName is a resource path without extension, as "CSVData/News".
    static bool GetAssetFileReader(std::string_view strAssetFileName);
    static void CloseAssetFileReader();
    // strSaveFileName is a file name inside the persistent data directory.
    static bool GetSaveFileReader(std::string_view strSaveFileName);
    static void CloseSaveFileReader();
    static bool GetSaveFileWriter(std::string_view strSaveFileName);
    // Commits the written text in place of the old file. Answers false when the file
    // could not be replaced (logged); the old file is then unchanged. With background
    // saves on it hands the text to the save thread and answers true; a failure there
    // is logged by a later call on this thread.
    static bool CloseSaveFileWriter();

    // Off (the default): every save is on the disk when CloseSaveFileWriter returns.
    // On: files are written, flushed and renamed by one thread of their own, in the
    // order they were closed, so that a frame never waits for the disk; a newer text
    // of a file replaces one still waiting. A reader of a save file waits for that
    // file's pending text. Turning it off finishes every pending save first. Where
    // the target has no threads it stays off.
    static void SetBackgroundSaves(bool on);
    static bool backgroundSaves();
    // Waits until every handed-over save is in place or has failed, and logs the
    // failures. Answers false when one failed since the last call. Also run at exit.
    static bool FinishSaves();

    static std::string SaveFilePath(std::string_view strSaveFileName);

    // A save file that is there but could not be read or failed its check is moved
    // out of the way before anything is written in its place: renamed to
    // "<name>.damaged-<local date and time>" and logged. When it cannot be renamed,
    // writers of that name are refused for the rest of the run instead, so the
    // player's file is never overwritten. False in that case.
    static bool KeepAside(std::string_view strSaveFileName, std::string_view why);
    // The names the files kept aside since the last call were given, oldest first.
    static std::vector<std::string> TakeKeptAside();
    // Forgets kept-aside names and refused writers (a new data directory).
    static void ForgetKeptAside();

    void Start() override;
};

}  // namespace game
