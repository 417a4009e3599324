#pragma once

namespace vemol {

// The program's single-byte texts are Windows-1252. These two are the one table of it that the
// window's and the command-line tool's conversions share.

// The character a byte stands for; U+FFFD for the five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D).
char32_t characterOfByte(unsigned char byte);

// The byte that stands for a character, or "?" where the code page lacks it.
char byteOfCharacter(char32_t character);

}  // namespace vemol
