// Scene files that take in others: what merges, where included roots go, and the
// problems that must name both files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/scene/SceneLoader.h"
#include "tests/scene/SceneTestComponents.h"

namespace scenetest {

// Defined in SceneLoaderTest.cpp, so both test files must be linked into one program. The
// declaration stays outside the unnamed namespace below, where it would declare a different
// function with no definition.
void RegisterTestComponents();

namespace {

// A machine file, a panel file and the file that takes both in.
const std::map<std::string, std::string> kFiles = {
    {"machine.json", R"({
      "layers": ["IncBall", "IncField"],
      "assets": {"materials": {"Metal": {"color": "#808080"}}},
      "objects": [
        {"name": "Machine", "children": [
          {"name": "Pusher", "components": [{"type": "TestAllKinds", "target": "@Controller", "material": "Metal"}]}]},
        {"name": "Controller", "components": [{"type": "TestAllKinds", "label": "stand-in"}]},
        {"name": "Camera"}
      ],
      "templates": [{"name": "Ball", "components": [{"type": "TestAllKinds"}]}]
    })"},
    {"panels.json", R"({
      "objects": [
        {"name": "PanelA", "components": [{"type": "TestAllKinds", "target": "@PanelA/Child"}],
         "children": [{"name": "Child"}]},
        {"name": "PanelB", "active": false}
      ]
    })"},
    {"game.json", R"({
      "include": [{"file": "parts/machine.json", "exclude": ["Controller", "Camera"]},
                  {"file": "parts/panels.json", "under": "Canvas"}],
      "layers": ["IncBall", "IncField", "IncUI"],
      "objects": [
        {"name": "Controller", "components": [
          {"type": "TestAllKinds", "label": "game", "target": "@Machine/Pusher", "material": "Metal",
           "peer": "@Canvas/PanelA"}]},
        {"name": "Canvas"}
      ]
    })"},
};

// Gives each test its own scratch folder holding a sound set of the three files, plus a fresh
// engine. Tests then overwrite single files and load game.json, which reaches the others through
// its include list.
class SceneIncludeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents();
        // mkdtemp replaces the six X characters inside the buffer it is given, so the string must
        // be writable, and it holds the real folder name afterwards. The name is unique, which
        // keeps test programs running side by side apart.
        std::string pattern = (std::filesystem::temp_directory_path() / "bp-include-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch directory");
        dir_ = pattern;
        std::filesystem::create_directories(dir_ / "parts");
        WriteAll();
    }
    // The included files go into parts/ because game.json refers to them as parts/machine.json and
    // parts/panels.json.
    void WriteAll() const {
        for (const auto& [name, text] : kFiles) Write(name == "game.json" ? name : "parts/" + name, text);
    }
    void TearDown() override {
        // With an error code, remove_all reports trouble here instead of throwing, so a failed
        // clean-up does not turn into a test failure.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before a following Load reads it.
        std::ofstream(dir_ / relative, std::ios::binary | std::ios::trunc) << text;
    }
    std::string PathOf(const std::string& relative) const { return (dir_ / relative).string(); }
    eng::SceneLoadResult Load() { return eng::SceneLoader::LoadFile(engine.scene(), PathOf("game.json")); }
    // Throws when the object or its component is absent, so a wrong path ends the test with a
    // message naming it instead of dereferencing null.
    AllKinds& Part(const char* path) {
        eng::GameObject* o = engine.scene().Find(path);
        if (!o || !o->GetComponent<AllKinds>()) throw std::logic_error(std::string("no part at ") + path);
        return *o->GetComponent<AllKinds>();
    }

    std::filesystem::path dir_;
    // Declared before the engine, so it is built first and destroyed last, and also covers what
    // the engine logs while starting and shutting down.
    eng::LogCapture log;  // keeps expected errors off the console
    eng::Engine engine;
};

TEST_F(SceneIncludeTest, IncludedFilesMergeAndReferencesResolveOverTheMergedScene) {
    const eng::SceneLoadResult load = Load();
    ASSERT_TRUE(load.ok) << load.message();

    std::vector<std::string> roots;
    for (eng::GameObject* r : load.roots) roots.push_back(r->name());
    // Roots from the included file come before those of the including one. PanelA and PanelB are
    // absent from the list because they were placed under Canvas and are no longer roots.
    EXPECT_EQ(roots, (std::vector<std::string>{"Machine", "Controller", "Canvas"})) << "excluded roots are left out";
    EXPECT_EQ(engine.scene().Find("Camera"), nullptr);
    EXPECT_EQ(Part("Controller").label, "game") << "the includer's object stands where the stand-in was left out";

    // The machine's reference to the left-out stand-in finds the includer's object.
    EXPECT_EQ(Part("Machine/Pusher").target, engine.scene().Find("Controller"));
    EXPECT_EQ(Part("Controller").target, engine.scene().Find("Machine/Pusher"));
    ASSERT_NE(Part("Controller").material, nullptr) << "the included asset table merges";
    // Compares pointers: both objects name Metal, one in each file, and must share a single
    // material object rather than hold equal copies.
    EXPECT_EQ(Part("Controller").material, Part("Machine/Pusher").material);
    ASSERT_NE(load.Template("Ball"), nullptr);

    // Placed under the canvas, with their own top-level paths still finding them.
    eng::GameObject* panelA = engine.scene().Find("Canvas/PanelA");
    ASSERT_NE(panelA, nullptr);
    EXPECT_EQ(Part("Controller").peer, &Part("Canvas/PanelA"));
    // panels.json writes this reference as @PanelA/Child, the path before placement, while
    // game.json reaches the same panel as @Canvas/PanelA. Both spellings have to resolve after the
    // merge.
    EXPECT_EQ(Part("Canvas/PanelA").target, engine.scene().Find("Canvas/PanelA/Child"));
    EXPECT_TRUE(panelA->activeInHierarchy());
    eng::GameObject* panelB = engine.scene().Find("Canvas/PanelB");
    ASSERT_NE(panelB, nullptr);
    EXPECT_FALSE(panelB->activeSelf()) << "a placed root keeps the activity its file gives it";
}

struct BrokenInclude {
    const char* what;
    // The file that text replaces for this case; the other files keep their sound contents.
    const char* file;  // relative to the scratch folder
    const char* text;
    std::vector<std::string> mentions;  // besides the two files
};

TEST_F(SceneIncludeTest, ProblemsNameBothFilesAndAddNothing) {
    // Most cases replace game.json. The cycle instead changes parts/panels.json, which names
    // ../game.json: include paths count from the folder of the file that contains them, so this
    // leads back to the file being loaded.
    const BrokenInclude cases[] = {
        {"missing file", "game.json",
         R"({"include": [{"file": "parts/nowhere.json"}], "objects": [{"name": "Canvas"}]})", {"nowhere.json", "cannot open"}},
        {"root name clash", "game.json",
         R"({"include": [{"file": "parts/machine.json", "exclude": ["Controller"]}], "objects": [{"name": "Machine"}]})",
         {"machine.json", "'Machine'", "clashes"}},
        {"asset clash", "game.json",
         R"({"include": [{"file": "parts/machine.json"}], "assets": {"materials": {"Metal": {"color": "#FFFFFF"}}}})",
         {"machine.json", "'Metal'", "clashes"}},
        {"template clash", "game.json",
         R"({"include": [{"file": "parts/machine.json"}], "templates": [{"name": "Ball"}]})",
         {"machine.json", "'Ball'", "clashes"}},
        {"layers in another order", "game.json",
         R"({"include": [{"file": "parts/machine.json"}], "layers": ["IncField", "IncBall"]})",
         {"machine.json", "'IncBall'", "agree"}},
        {"nowhere to go under", "game.json",
         R"({"include": [{"file": "parts/panels.json", "under": "Hud"}], "objects": [{"name": "Canvas"}]})",
         {"panels.json", "'Hud'"}},
        {"placed root clashes with a child", "game.json",
         R"({"include": [{"file": "parts/panels.json", "under": "Canvas"}],
             "objects": [{"name": "Canvas", "children": [{"name": "PanelA"}]}]})",
         {"panels.json", "'PanelA'", "clashes"}},
        {"include cycle", "parts/panels.json", R"({"include": [{"file": "../game.json"}]})", {"panels.json", "includes itself"}},
        {"left out what is not there", "game.json",
         R"({"include": [{"file": "parts/machine.json", "exclude": ["Main Camera"]}]})", {"machine.json", "'Main Camera'"}},
        {"unknown include field", "game.json", R"({"include": [{"file": "parts/panels.json", "below": "Canvas"}]})",
         {"'below'"}},
    };
    for (const BrokenInclude& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the previous case as well. Without it, the panels.json that includes game.json
        // again would still be there for the later cases, and the last one includes that file.
        WriteAll();  // one fault at a time
        Write(c.file, c.text);
        // Taken afresh for each case, since all of them load into the same scene.
        const size_t rootsBefore = engine.scene().roots().size();
        const eng::SceneLoadResult load = Load();
        EXPECT_FALSE(load.ok);
        const std::string message = load.message();
        EXPECT_NE(message.find("game.json"), std::string::npos) << message;
        for (const std::string& m : c.mentions) EXPECT_NE(message.find(m), std::string::npos) << m << " in: " << message;
        EXPECT_EQ(engine.scene().roots().size(), rootsBefore) << "a failed load adds nothing";
    }
}

TEST_F(SceneIncludeTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    // Each stands where parts/panels.json was; none may block the load or fill the memory.
    struct Odd {
        const char* what;
        // Receives a path where nothing stands any more and creates the odd entry there.
        std::function<void(const std::filesystem::path&)> make;
        const char* mention;
    };
    // Reading a FIFO without a writer would wait for ever, and /dev/zero would never reach an end.
    // The link to the device must be judged by what it points to, since a link to an ordinary file
    // is a different matter; a dangling link has no target and so fails at opening.
    const Odd cases[] = {
        {"a FIFO with no writer", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "not a regular file"},
        {"a link to an endless device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"a directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "not a regular file"},
        {"a link to nothing", [](const std::filesystem::path& p) { std::filesystem::create_symlink("gone.json", p); },
         "cannot open"},
    };
    for (const Odd& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll();
        const std::filesystem::path panels = PathOf("parts/panels.json");
        // The regular file must go first, because mkfifo, create_symlink and create_directory do
        // not replace an existing file.
        std::filesystem::remove(panels);
        c.make(panels);
        const eng::SceneLoadResult load = Load();
        EXPECT_FALSE(load.ok);
        EXPECT_NE(load.message().find("panels.json"), std::string::npos) << load.message();
        EXPECT_NE(load.message().find(c.mention), std::string::npos) << load.message();
        // Needed before the next WriteAll: opening the FIFO for writing would block without a
        // reader, and writing to a link would go to its target. Removing a link deletes the link
        // itself and leaves the target alone.
        std::filesystem::remove(panels);
    }
}

}  // namespace
}  // namespace scenetest
