#pragma once

#include <cstddef>
#include <functional>

namespace vemol::test {

// The number of times operator new ran during work.
std::size_t countAllocations(const std::function<void()>& work);

}  // namespace vemol::test
