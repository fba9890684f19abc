/*
 * Registers the mesh as the scene field this component adds.
 */
#include "engine/components/MeshRenderer.h"

namespace eng {

void MeshRenderer::Describe(Fields<MeshRenderer>& f) { f("mesh", &MeshRenderer::mesh); }

}  // namespace eng
