// Commands for the operator, run against the database instead of serving:
//   saves list EMAIL [APP]            stored cloud saves, newest first
//   saves restore EMAIL SAVE_ID [APP] makes an earlier save the newest again
//   packs grant EMAIL PACK_SLUG       adds a pack of the catalog to an account
#pragma once

#include "settings.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace wendlass {

// Process exit code: 0 done, 1 failed, 2 wrong usage.
int run_operator_command(const Settings& settings, const std::vector<std::string>& words, std::ostream& out,
                         std::ostream& err);

} // namespace wendlass
