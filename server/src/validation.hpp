// Checks and normalisation of what clients send: e-mail addresses, names,
// birthdates and slugs. Pure functions, no I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wendlass {

// Trimmed and lower-cased, so "  Ann@Example.ORG " and "ann@example.org" are one account.
std::string normalise_email(std::string_view email);

// A plausible address: one "@", a non-empty local part, a dotted domain, no
// white space or control characters, at most 254 bytes.
bool is_valid_email(std::string_view normalised_email);

// Printable text of 1 to max_bytes bytes, without control characters.
bool is_valid_name(std::string_view name, std::size_t max_bytes);

// Empty, or a real calendar date YYYY-MM-DD from 1900-01-01 up to today.
bool is_valid_birthdate(std::string_view birthdate, std::int64_t now_unix);

// Whole years of age on the day of now_unix (UTC); nullopt for an empty or broken birthdate.
std::optional<int> age_in_years(std::string_view birthdate, std::int64_t now_unix);

// Slugs of packs and apps: 1 to 64 of a-z, 0-9, "-" and "_", starting with a
// letter or digit. Anything that passes can be used as a file name as is.
bool is_valid_slug(std::string_view slug);

// Nesting depth of a JSON text (brackets outside strings); parsing and
// printing recurse, so deep input is turned away before it reaches them.
bool json_nesting_within(std::string_view text, int max_depth);

std::string trim(std::string_view text);

} // namespace wendlass
