/*
 * Defines the pointers that GlApi.h declares, null until Load fills them, by expanding the same
 * list, so that declaration, definition and lookup cannot drift apart.
 */
#include "engine/gfx/GlApi.h"

namespace eng::gl {

#define ENG_GL_DEFINE(type, name) type name = nullptr;
ENG_GL_FUNCTIONS(ENG_GL_DEFINE)
#undef ENG_GL_DEFINE

bool Load(void* (*getProcAddress)(const char* name), std::string& missing) {
    missing.clear();
#define ENG_GL_LOAD(type, name)                                                           \
    name = reinterpret_cast<type>(getProcAddress("gl" #name));                           \
    if (!name) missing += std::string(missing.empty() ? "" : ", ") + "gl" #name;
    ENG_GL_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
    return missing.empty();
}

}  // namespace eng::gl
