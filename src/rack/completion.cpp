#include "src/main.h"

// Level completion: being built.
void Main::_update_fault_blink() {}
