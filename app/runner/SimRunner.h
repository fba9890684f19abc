#pragma once
// Runs a scene headless for a number of simulated seconds, one fixed step per
// frame, with scripted taps, and reports what the scene counted.
#include "app/runner/SimOptions.h"
#include "app/runner/SimReport.h"

namespace demo {

class SimRunner {
public:
    static SimReport Run(const SimOptions& options);
    // The machine under the harness and the game under its controller, run one
    // after the other with the same seconds, seed and automatic fire: both reports'
    // speeds side by side. The harness drops as many balls at the start as a new
    // game owes the field (unless --prefill says otherwise). Each run saves into its own scratch folder unless a data
    // folder is given.
    static nlohmann::json Compare(const SimOptions& options);
    // Every component type scene files may name: the game's, the engine's and the
    // demo machine's.
    static void RegisterAllComponents();
};

}  // namespace demo
