// The tables of the service, in each database's own words.
#pragma once

#include "sql_connection.hpp"

namespace wendlass {

const char* schema_script(SqlDialect dialect);

} // namespace wendlass
