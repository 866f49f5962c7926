#pragma once
// Sanitizer builds only: keeps the GL driver's shared libraries loaded for
// the whole run. Mesa unloads them when the last context goes, and
// LeakSanitizer then cannot name (or be told to ignore) the memory the
// driver never frees. Does nothing in ordinary builds.
namespace engine {

void pin_gl_driver_libraries();

}  // namespace engine
