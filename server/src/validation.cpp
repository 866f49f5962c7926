/*
 * Tests and normalises client text byte by byte with ASCII rules, independent of the locale.
 * Birthdates pass through parse_date into a CivilDate, which is compared with the UTC date of the
 * time the caller supplies, so results depend on the arguments alone.
 */
#include "validation.hpp"

#include <algorithm>
#include <ctime>

namespace wendlass {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Takes an unsigned char because bytes from 0x80 up are negative in a signed char and would count
// as below 0x20, which would reject UTF-8 names.
bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Century years are leap only when divisible by 400: 2000 is, 1900 is not.
bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table.
int days_in_month(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

std::optional<CivilDate> parse_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // Gives -1 for anything but digits, which the range checks below turn down. At most four digits
  // are read, so the value cannot overflow.
  auto digits = [&](std::size_t from, std::size_t count) -> int {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  CivilDate date{digits(0, 4), digits(5, 2), digits(8, 2)};
  if (date.year < 0 || date.month < 1 || date.month > 12 || date.day < 1) return std::nullopt;
  if (date.day > days_in_month(date.year, date.month)) return std::nullopt;
  return date;
}

CivilDate utc_date(std::int64_t now_unix) {
  std::time_t seconds = static_cast<std::time_t>(now_unix);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

bool before(const CivilDate& a, const CivilDate& b) {
  if (a.year != b.year) return a.year < b.year;
  if (a.month != b.month) return a.month < b.month;
  return a.day < b.day;
}

} // namespace

std::string trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && is_space(text[begin])) ++begin;
  while (end > begin && is_space(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

// Only A to Z are lowered; other bytes, including UTF-8 sequences, stay as they are.
std::string normalise_email(std::string_view email) {
  std::string result = trim(email);
  std::transform(result.begin(), result.end(), result.begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return result;
}

bool is_valid_email(std::string_view email) {
  if (email.empty() || email.size() > 254) return false;
  const std::size_t at = email.find('@');
  if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) return false;
  for (char c : email) {
    if (is_space(c) || is_control(static_cast<unsigned char>(c))) return false;
  }
  const std::string_view domain = email.substr(at + 1);
  const std::size_t dot = domain.find('.');
  // The dot test comes first because front and back are undefined on an empty domain, and "ann@"
  // has one.
  if (dot == std::string_view::npos || domain.front() == '.' || domain.back() == '.') return false;
  return domain.find("..") == std::string_view::npos;
}

bool is_valid_name(std::string_view name, std::size_t max_bytes) {
  if (name.empty() || name.size() > max_bytes) return false;
  return std::none_of(name.begin(), name.end(), [](char c) { return is_control(static_cast<unsigned char>(c)); });
}

bool is_valid_birthdate(std::string_view birthdate, std::int64_t now_unix) {
  if (birthdate.empty()) return true;
  const auto date = parse_date(birthdate);
  if (!date || date->year < 1900) return false;
  // Phrased as "today is not before the date", so a birthdate of today passes.
  return !before(utc_date(now_unix), *date);
}

std::optional<int> age_in_years(std::string_view birthdate, std::int64_t now_unix) {
  const auto born = parse_date(birthdate);
  if (!born) return std::nullopt;
  const CivilDate today = utc_date(now_unix);
  int age = today.year - born->year;
  // Takes a year off until the birthday is reached: for 2010-06-15, the day 2024-06-14 gives 14 -
  // 1 = 13 and the next day 14. Someone born on 29 February turns a year older on 1 March in
  // common years.
  if (today.month < born->month || (today.month == born->month && today.day < born->day)) --age;
  return age;
}

bool is_valid_slug(std::string_view slug) {
  if (slug.empty() || slug.size() > 64) return false;
  auto allowed = [](char c, bool first) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return !first && (c == '-' || c == '_');
  };
  for (std::size_t i = 0; i < slug.size(); ++i) {
    if (!allowed(slug[i], i == 0)) return false;
  }
  return true;
}

// Tracks strings and escapes so that brackets in text do not count: [{"a":"["}] has depth 2 and
// passes a max_depth of 2 but not 1. It says nothing about whether the text is valid JSON.
bool json_nesting_within(std::string_view text, int max_depth) {
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (char c : text) {
    if (in_string) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    else if (c == '[' || c == '{') {
      if (++depth > max_depth) return false;
    } else if (c == ']' || c == '}') --depth;
  }
  return true;
}

} // namespace wendlass
