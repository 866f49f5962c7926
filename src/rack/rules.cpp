#include "src/main.h"

// Rerouting rules: being built.
void Main::_update_port_visuals() {}
