/*
 * Settles a level in a fixed order: the sum due is read before the debt fields it comes from are
 * overwritten.
 */
#include "src/core/economy_manager.h"

#include <algorithm>

std::int64_t EconomyManager::current_debt() const { return debt_balance + level_penalty; }

void EconomyManager::add_penalty(std::int64_t amount) { level_penalty += std::max<std::int64_t>(amount, 0); }

engine::Json EconomyManager::complete_level(std::int64_t reward) {
  std::int64_t due = current_debt();
  cash += reward;
  cash -= due;
  // With 30 carried and 5 in penalties, due is 35 and 17 is carried on.
  debt_balance = floor_half(due);
  level_penalty = 0;
  engine::Json result = engine::Json::object();
  result["cash"] = cash;
  result["paid_debt"] = due;
  result["next_debt"] = debt_balance;
  return result;
}
