#include "framework/win32/wide_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vemol {
namespace {

TEST(WideText, EveryAssignedByteComesBackAsItself) {
    for (int value = 1; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        const bool unassigned =
            value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
        EXPECT_EQ(windows1252FromWide(wideFromWindows1252(byte)), unassigned ? "?" : byte)
            << "byte " << value;
    }
}

TEST(WideText, CrossesToTheSameCharactersAsTheTable) {
    EXPECT_EQ(wideFromWindows1252("1.0 \xA9 \x80\x93"), L"1.0 \u00A9 \u20AC\u201C");
    EXPECT_EQ(windows1252FromWide(L"\u00E9\u20AC"), "\xE9\x80");
}

TEST(WideText, ACharacterTheCodePageLacksBecomesOneQuestionMark) {
    EXPECT_EQ(windows1252FromWide(L"a\u4E2Db"), "a?b");
    // Outside the basic plane: two UTF-16 units, one character.
    EXPECT_EQ(windows1252FromWide(L"x\U0001F43Ey"), "x?y");
    // A lone surrogate is no character of the code page either.
    EXPECT_EQ(windows1252FromWide(std::wstring(1, wchar_t(0xD800))), "?");
}

}  // namespace
}  // namespace vemol
