#pragma once
// Counts the heap allocations made through operator new while counting is on, for
// the tests that show a per-step or per-frame path allocates nothing. It replaces the
// global operator new, so include it in exactly one source file of a test program.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace testsupport {

inline std::atomic<bool> g_counting{false};
inline std::atomic<uint64_t> g_allocations{0};

// Allocations made while `action` runs.
template <class Action>
uint64_t AllocationsOf(Action&& action) {
    g_allocations = 0;
    g_counting = true;
    action();
    g_counting = false;
    return g_allocations.load();
}

}  // namespace testsupport

// Every plain form of new and delete is replaced, so that each allocation is paired
// with its own kind of release (the library's nothrow forms, as used by
// std::stable_sort, would otherwise come from the run-time library and be freed
// here). The aligned forms are left to the library: they pair among themselves.
namespace testsupport {
inline void* CountedAllocation(std::size_t size) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}  // namespace testsupport

// Kept out of line: inlined into callers, GCC would pair free() with new and warn.
__attribute__((noinline)) void* operator new(std::size_t size) {
    if (void* p = testsupport::CountedAllocation(size)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size) {
    if (void* p = testsupport::CountedAllocation(size)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return testsupport::CountedAllocation(size);
}
__attribute__((noinline)) void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return testsupport::CountedAllocation(size);
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
