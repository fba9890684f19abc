#pragma once
// Makes the engine's own component types (cameras, lights, renderers, user
// interface, audio) known to the scene loader by their type names.
namespace eng {
void RegisterEngineComponents();
}
