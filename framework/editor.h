#pragma once

#include <string_view>

namespace vemol {

// Opens fileName, relative to the current directory, in the desktop's opener for it (xdg-open).
// The opener runs on its own: it is not waited for, and whether it started is not examined.
void startEditor(std::string_view fileName);

}  // namespace vemol
