#pragma once
// Heap allocations made so far by this process: every malloc, calloc and
// realloc (operator new goes through malloc), from our code and the
// libraries alike, so a benchmark can show that a frame allocates nothing.
long heap_allocations_so_far();
