#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vemol::cli {

// A text in the report's code page, one byte per character.
struct Windows1252Text {
    std::string bytes;
    bool validUtf8 = true;  // false when the UTF-8 input was malformed somewhere

    std::size_t characters() const { return bytes.size(); }
};

// UTF-8 to Windows-1252. A character the code page lacks becomes "?", and so does each byte of a
// malformed UTF-8 sequence (an overlong form, a surrogate, a cut or stray continuation byte).
Windows1252Text toWindows1252(std::string_view utf8);

// Windows-1252 to UTF-8. The five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) become U+FFFD.
std::string fromWindows1252(std::string_view bytes);

}  // namespace vemol::cli
