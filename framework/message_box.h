#pragma once

#include <cstdint>
#include <string_view>

namespace vemol {

class Window;

enum class MessageIcon : std::uint8_t { stop, warning };
enum class MessageButtons : std::uint8_t { ok, yesNo };
enum class MessageAnswer : std::uint8_t { ok, yes, no };

// A modal message box over owner (or over no window); the texts are single-byte like every
// text of the program. Returns the button the user chose.
MessageAnswer showMessageBox(const Window* owner, std::string_view text, std::string_view title,
                             MessageIcon icon, MessageButtons buttons);

}  // namespace vemol
