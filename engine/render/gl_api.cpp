/*
 * Stores the function pointers the header declares and fills them in list order, stopping at the
 * first symbol the loader returns null for; pointers set before that point keep their values.
 */
#include "engine/render/gl_api.h"

namespace engine::gl {

#define SPINDREL_GL_DEFINE(type, member, symbol) type member = nullptr;
SPINDREL_GL_FUNCTIONS(SPINDREL_GL_DEFINE)
#undef SPINDREL_GL_DEFINE

bool load(ProcLoader loader, const char** missing) {
#define SPINDREL_GL_LOAD(type, member, symbol)                 \
  member = reinterpret_cast<type>(loader(#symbol));            \
  if (!member) {                                               \
    if (missing) *missing = #symbol;                           \
    return false;                                              \
  }
  SPINDREL_GL_FUNCTIONS(SPINDREL_GL_LOAD)
#undef SPINDREL_GL_LOAD
  return true;
}

}  // namespace engine::gl
