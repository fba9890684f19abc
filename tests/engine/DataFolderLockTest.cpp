// One copy of the game per data folder: the lock is held for the holder's life,
// refused to a second holder with a sentence that says why, taken over from a
// process that was killed, and an unwritable folder is told apart from a busy one.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/DataFolderLock.h"
#include "tests/support/ScratchDir.h"

namespace {

using eng::DataFolderLock;
using Outcome = DataFolderLock::Outcome;

TEST(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    testsupport::ScratchDir dir;
    const std::string folder = (dir.path / "saves").string();  // made on the way
    DataFolderLock first, second;
    ASSERT_EQ(first.Acquire(folder), Outcome::Held) << first.message();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / DataFolderLock::kFileName));
    EXPECT_EQ(second.Acquire(folder), Outcome::InUse);
    EXPECT_NE(second.message().find("in use by another copy"), std::string::npos) << second.message();
    EXPECT_NE(second.message().find(std::to_string(::getpid())), std::string::npos) << "names the holder";
    first.Release();
    EXPECT_EQ(second.Acquire(folder), Outcome::Held) << second.message();
}

TEST(DataFolderLockTest, ALockLeftByAKilledProcessIsTakenOver) {
    testsupport::ScratchDir dir;
    const std::string folder = dir.path.string();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock held;
        const char ok = held.Acquire(folder) == Outcome::Held ? 'y' : 'n';
        if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
        ::pause();  // until killed
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    DataFolderLock mine;
    EXPECT_EQ(mine.Acquire(folder), Outcome::InUse) << "the child holds it";
    EXPECT_NE(mine.message().find(std::to_string(child)), std::string::npos) << mine.message();
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(std::filesystem::exists(dir.path / DataFolderLock::kFileName)) << "the file stays behind";
    EXPECT_EQ(mine.Acquire(folder), Outcome::Held) << mine.message();
}

TEST(DataFolderLockTest, AFolderThatCannotBeWrittenIsSaidSoAndNotTakenForBusy) {
    testsupport::ScratchDir dir;
    // Under a plain file no folder can be made, whoever runs the test.
    const std::filesystem::path file = dir.path / "not-a-folder";
    dir.Put("not-a-folder", "x");
    DataFolderLock lock;
    EXPECT_EQ(lock.Acquire((file / "saves").string()), Outcome::Unwritable);
    EXPECT_NE(lock.message().find("cannot be written"), std::string::npos) << lock.message();
    EXPECT_NE(lock.message().find("nothing it earns is saved"), std::string::npos) << lock.message();
    if (::geteuid() == 0) return;  // the superuser writes into read-only folders
    const std::filesystem::path readOnly = dir.path / "read-only";
    std::filesystem::create_directory(readOnly);
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(lock.Acquire(readOnly.string()), Outcome::Unwritable);
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
}

}  // namespace
