#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replaced global operator new, in a file of its own so that no caller sees it inlined.
namespace {
std::atomic<bool> counting = false;
std::atomic<std::size_t> allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (counting) {
        ++allocations;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace vemol::test {

std::size_t countAllocations(const std::function<void()>& work) {
    allocations = 0;
    counting = true;
    work();
    counting = false;
    return allocations;
}

}  // namespace vemol::test
