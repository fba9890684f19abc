// The scene loader on any text, with every component type of the game registered:
// it must answer with a result (loaded or a list of problems) and never crash, hang
// or run out of memory. A loaded scene is torn down again before the next input.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/GameRegistry.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    game::RegisterComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Included files are looked for beside a file that is not there: none is found.
    static const fuzz::ScratchData scratch;
    const std::string file = (scratch.path() / "fuzz.json").string();
    // One engine for every input (making one costs more than most loads); whatever a
    // load made goes again before the next.
    static eng::Engine engine;
    const eng::SceneLoadResult result =
        eng::SceneLoader::LoadText(engine.scene(), std::string_view(reinterpret_cast<const char*>(data), size), file);
    FUZZ_CHECK(result.ok == result.errors.empty());
    if (result.ok) engine.StepFrame();  // the loaded objects wake, start and take a step
    engine.scene().ClearForLoad();
    FUZZ_CHECK(engine.scene().objectCount() == 0);
    return 0;
}
