#include "src/main.h"

// Service client and account screens: being built.
void Main::_wl_setup() {}
void Main::_on_account_pressed() {}
void Main::_wl_upload_cloud_save() {}
