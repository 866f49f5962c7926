#include "engine/platform/gl_driver_pin.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>

// The driver's own allocations (LLVM's pipeline cache, driconf strings)
// live until exit by design; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa\n"
         "leak:libGLX_mesa\n"
         "leak:libglapi\n"
         "leak:libdrm\n";
}
#endif

namespace engine {

void pin_gl_driver_libraries() {
#if defined(__SANITIZE_ADDRESS__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* path = info->dlpi_name;
        if (!path || !*path) return 0;
        if (std::strstr(path, "/dri/") || std::strstr(path, "libLLVM") || std::strstr(path, "_mesa") ||
            std::strstr(path, "libglapi") || std::strstr(path, "libgallium")) {
          dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // an extra reference that is never dropped
        }
        return 0;
      },
      nullptr);
#endif
}

}  // namespace engine
