#include "core/code_page.h"

#include <array>
#include <cstddef>

namespace vemol {
namespace {

constexpr char32_t kUnassigned = 0xFFFD;

// Bytes 0x80 to 0x9F, where Windows-1252 departs from Latin-1; every other byte stands for the
// code point of its value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC,      kUnassigned, 0x201A, 0x0192, 0x201E, 0x2026,      0x2020, 0x2021,
    0x02C6,      0x2030,      0x0160, 0x2039, 0x0152, kUnassigned, 0x017D, kUnassigned,
    kUnassigned, 0x2018,      0x2019, 0x201C, 0x201D, 0x2022,      0x2013, 0x2014,
    0x02DC,      0x2122,      0x0161, 0x203A, 0x0153, kUnassigned, 0x017E, 0x0178,
};

bool inHighControls(char32_t value) {
    return value >= 0x80 && value <= 0x9F;
}

}  // namespace

char32_t characterOfByte(unsigned char byte) {
    return inHighControls(byte) ? kHighControls[byte - 0x80] : char32_t{byte};
}

char byteOfCharacter(char32_t character) {
    if (character < 0x100 && !inHighControls(character)) {
        return static_cast<char>(character);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == character && character != kUnassigned) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

}  // namespace vemol
