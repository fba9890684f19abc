// The device identifier: the platform's when it has one, else this installation's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>

#include "CoreTestScene.h"
#include "services/DeviceInfo.h"

namespace {

using coretest::CoreScene;
using game::DeviceInfo;

// A source set through SetSource is static and would outlast the test that set it, so TearDown
// puts an empty one back before the scene is taken down.
class DeviceInfoTest : public CoreScene {
protected:
    void TearDown() override {
        DeviceInfo::SetSource({});
        CoreScene::TearDown();
    }
    std::string Dir() const { return PathOf("").string(); }
};

TEST_F(DeviceInfoTest, InstallationIdentifierIsMadeOnceAndKept) {
    const std::optional<std::string> first = DeviceInfo::InstallationId(Dir());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), DeviceInfo::kInstallationIdLength);
    EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DeviceInfo::InstallationId(Dir()), first);
    // The returned identifier is also the file's first line, so what callers see is what the next
    // launch reads.
    EXPECT_EQ(Line(DeviceInfo::kInstallationIdFile, 1), *first);

    // Another installation gets another identifier.
    std::filesystem::create_directories(PathOf("other"));
    EXPECT_NE(DeviceInfo::InstallationId(PathOf("other").string()), first);
}

TEST_F(DeviceInfoTest, DamagedIdentifierFileIsReplaced) {
    // The four damaged texts are empty, too short, 32 characters with a Z outside the hexadecimal
    // digits, and 32 digits in upper case, which are refused too.
    for (const char* damaged : {"", "xyz", "0123456789abcdef0123456789abcdeZ", "0123456789ABCDEF0123456789ABCDEF"}) {
        SCOPED_TRACE(damaged);
        Put(DeviceInfo::kInstallationIdFile, damaged);
        const std::optional<std::string> id = DeviceInfo::InstallationId(Dir());
        ASSERT_TRUE(id);
        EXPECT_NE(*id, damaged);
        // A second call must give the same value, which shows that the replacement was written and
        // not just returned.
        EXPECT_EQ(DeviceInfo::InstallationId(Dir()), id);
    }
}

TEST_F(DeviceInfoTest, IdentifierFileThatIsNoFileIsNeitherWaitedForNorReadForEver) {
    const std::filesystem::path file = PathOf(DeviceInfo::kInstallationIdFile);
    // Opening a pipe for reading waits until someone writes to it, and /dev/zero never ends, so a
    // plain open and read to the end would hang on either.
    const std::function<void()> odd[] = {
        [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
        [&] { std::filesystem::create_symlink("/dev/zero", file); },
    };
    for (const auto& make : odd) {
        // The second round needs the path free again. remove takes away a link itself, not its
        // target, and accepts a path that does not exist.
        std::filesystem::remove(file);
        make();
        const std::optional<std::string> id = DeviceInfo::InstallationId(Dir());
        ASSERT_TRUE(id);
        EXPECT_EQ(DeviceInfo::InstallationId(Dir()), id) << "a new one, kept in a plain file";
        // symlink_status looks at the path itself, so a link left in place fails here even if it
        // led to a plain file.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
    }
}

TEST_F(DeviceInfoTest, NoIdentifierWhereNoneCanBeKept) {
    Put("plain-file", "x");
    // No folder can exist below a plain file, so the identifier can be neither read nor kept, and
    // the answer is empty rather than an identifier that would change at each call.
    EXPECT_FALSE(DeviceInfo::InstallationId(PathOf("plain-file/inside").string()));
}

TEST_F(DeviceInfoTest, PlatformIdentifierComesFirstAndAnEmptyAnswerFallsBack) {
    DeviceInfo::SetSource([] { return std::optional<std::string>("android-1234"); });
    StartGame();
    EXPECT_EQ(mm->m_nMobileID, "android-1234");
    DeviceInfo::SetSource([] { return std::optional<std::string>(""); });
    EXPECT_EQ(DeviceInfo::DeviceId(), DeviceInfo::InstallationId(Dir()));
}

TEST_F(DeviceInfoTest, ControllerKeepsThePlaceholderWhenNoIdentifierCanBeHad) {
    DeviceInfo::SetSource([] { return std::optional<std::string>(); });
    Put("plain-file", "x");
    // The platform gives nothing and the data folder cannot exist, so both ways to an identifier
    // are closed. Both must be set before StartGame, which fills m_nMobileID.
    eng::Application::SetPersistentDataPath(PathOf("plain-file/inside").string());
    StartGame();
    EXPECT_EQ(mm->m_nMobileID, game::MainManager::kPlaceholderMobileID);
}

}  // namespace
