#pragma once
// Registers the demo machine's components with the scene loader.
namespace demo {
void RegisterDemoComponents();
}
