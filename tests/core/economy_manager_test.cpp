/*
 * Checks how penalties add up to a debt, how completing a level pays that debt out of the cash,
 * and how half of it is carried to the next level. The rounding of that half is tested through
 * settlements and directly on floor_half.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "src/core/economy_manager.h"

TEST(EconomyManager, NegativePenaltyAddsNothing) {
  EconomyManager ledger;
  ledger.add_penalty(12);
  ledger.add_penalty(-5);
  EXPECT_EQ(ledger.level_penalty, 12);
  EXPECT_EQ(ledger.current_debt(), 12);
}

TEST(EconomyManager, SettlementChargesDebtAndCarriesHalf) {
  EconomyManager ledger;
  ledger.add_penalty(30);
  // The debt of 30 is paid in full, 100 - 30 = 70, and half of it, 15, is carried on.
  engine::Json result = ledger.complete_level(100);
  EXPECT_EQ(result["cash"], 70);
  EXPECT_EQ(result["paid_debt"], 30);
  EXPECT_EQ(result["next_debt"], 15);
  EXPECT_EQ(ledger.cash, 70);
  EXPECT_EQ(ledger.debt_balance, 15);
  EXPECT_EQ(ledger.level_penalty, 0);
  // The carried half is due at the next settlement.
  EXPECT_EQ(ledger.current_debt(), 15);
  // Cash becomes 70 + 10 - 15 = 65, and half of 15 is floored to 7.
  result = ledger.complete_level(10);
  EXPECT_EQ(result["cash"], 65);
  EXPECT_EQ(result["paid_debt"], 15);
  EXPECT_EQ(result["next_debt"], 7);
}

TEST(EconomyManager, CarriedHalfFloorsTowardNegativeInfinity) {
  struct Row {
    std::int64_t debt_balance, penalty, next_debt;
  };
  // Odd negative debts tell flooring from truncation: -3 must carry -2, where integer division
  // would give -1.
  const Row rows[] = {{0, 35, 17}, {0, 1, 0}, {0, 0, 0}, {-3, 0, -2}, {-1, 0, -1}, {-4, 0, -2}, {10, 5, 7}};
  for (const Row& row : rows) {
    EconomyManager ledger;
    ledger.cash = 500;
    ledger.debt_balance = row.debt_balance;
    ledger.add_penalty(row.penalty);
    std::int64_t due = row.debt_balance + row.penalty;
    engine::Json result = ledger.complete_level(272);
    EXPECT_EQ(result["next_debt"], row.next_debt) << "debt due " << due;
    EXPECT_EQ(result["paid_debt"], due);
    // A negative debt raises the cash: with -3 due, 500 + 272 + 3 = 775.
    EXPECT_EQ(result["cash"], 500 + 272 - due);
  }
}

TEST(EconomyManager, FloorHalfMatchesRealFloor) {
  for (std::int64_t v = -41; v <= 41; ++v) {
    EXPECT_EQ(floor_half(v), static_cast<std::int64_t>(std::floor(static_cast<double>(v) * 0.5))) << v;
  }
}
