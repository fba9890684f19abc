#pragma once
// Runs a scene headless for a number of simulated seconds, one fixed step per
// frame, with scripted taps, and reports what the scene counted.
#include "app/demo/SimOptions.h"
#include "app/demo/SimReport.h"

namespace demo {

class SimRunner {
public:
    static SimReport Run(const SimOptions& options);
    // Every component type scene files may name: the game's, the engine's and the
    // demo machine's.
    static void RegisterAllComponents();
};

}  // namespace demo
