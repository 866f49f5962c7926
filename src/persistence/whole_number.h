#pragma once
// Tolerant readers for values taken from JSON files and service answers.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json.h"

// A number cut toward zero (4.9 gives 4); a text by its digits before the
// first "." ("07" gives 7, "3.9" gives 3), negative when a "-" stands before
// the first digit, other characters ignored, 0 without digits. Values beyond
// the 64-bit range are held at its ends; values of any other kind give
// `fallback`.
std::int64_t read_whole_number(const engine::Json& value, std::int64_t fallback = 0);

// The texts of a list; entries that are not texts are left out.
std::vector<std::string> texts_of(const engine::Json& list);

// An entry as text: texts as they are, numbers in decimal, true/false; empty
// for null, lists and objects.
std::string text_of(const engine::Json& value);
