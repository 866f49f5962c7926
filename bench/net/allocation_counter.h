#pragma once
// Allocations made so far by this process (operator new is replaced here so
// a benchmark can show that a path allocates nothing).
long allocations_so_far();
