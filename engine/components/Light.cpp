#include "engine/components/Light.h"

namespace eng {

void Light::Describe(Fields<Light>& f) {
    // Scene files keep "type" for the component's own type name.
    f("lightType", &Light::type)("color", &Light::color)("intensity", &Light::intensity)("range", &Light::range)(
        "spotAngle", &Light::spotAngle)("cullingMask", &Light::cullingMask);
}

}  // namespace eng
