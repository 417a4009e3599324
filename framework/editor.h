#pragma once

#include <string_view>

namespace vemol {

// Opens fileName, relative to the current directory, in the system's text editor.
// The editor runs on its own: it is not waited for, and whether it started is not examined.
void startEditor(std::string_view fileName);

}  // namespace vemol
