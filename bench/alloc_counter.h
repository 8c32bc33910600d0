#pragma once
// Counts heap allocations, so a benchmark can show that steady-state frames make none.
// Include in exactly one file of a benchmark program: it replaces the global operator new.
#include <cstddef>
#include <cstdlib>
#include <new>

// The replacements pair malloc with free on purpose; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace bench_support {
inline size_t gAllocations = 0;
}

void* operator new(std::size_t size) {
  ++bench_support::gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
