#pragma once

#include <string>
#include <string_view>

namespace vemol {

// The program's texts are single-byte Windows-1252; the window system's are UTF-16, whatever
// the machine's ANSI code page is. These two are the only crossing between them.
std::wstring wideFromWindows1252(std::string_view text);

// One byte per character; a character Windows-1252 lacks becomes "?", a surrogate pair one "?".
std::string windows1252FromWide(std::wstring_view text);

}  // namespace vemol
