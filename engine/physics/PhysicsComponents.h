#pragma once
// Registration of the physics component types with the component registry, so that
// scene files can name them.
namespace eng {
void RegisterPhysicsComponents();
}
