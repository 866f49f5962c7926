#include "src/main.h"

// Pointer rules: being built.
void Main::unhandled_pointer(const engine::PointerEvent&) {}
