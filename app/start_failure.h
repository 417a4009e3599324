#pragma once

#include <string_view>

namespace vemol {

// Set by the desktop launcher when it cannot prepare a start from the menu (no home folder, no
// working folder, no room for the help text), where nobody reads standard error: the program
// then shows the variable's text, UTF-8, in a message box instead of its window.
inline constexpr const char* kStartFailureVariable = "VEMOL_START_FAILURE";

// Shows the launcher's message and returns the program's exit code, 1.
int showStartFailure(std::string_view utf8Text);

}  // namespace vemol
