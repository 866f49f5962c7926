#pragma once
// A small stand-alone ledger with the game's settlement rule: the debt due
// (carried debt plus this level's penalties) is charged against the reward,
// and half of it, floored, is carried into the next level.
#include <cstdint>

#include "engine/json/json.h"

// floor(value / 2), toward negative infinity: -3 gives -2, 35 gives 17.
constexpr std::int64_t floor_half(std::int64_t value) {
  return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

class EconomyManager {
 public:
  std::int64_t cash = 0;
  std::int64_t debt_balance = 0;
  std::int64_t level_penalty = 0;

  std::int64_t current_debt() const;
  // Negative amounts add nothing.
  void add_penalty(std::int64_t amount);
  // Settles a level; returns {"cash", "paid_debt", "next_debt"}.
  engine::Json complete_level(std::int64_t reward);
};
