#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

// help.txt is opened in the desktop's text editor, and on Windows in Notepad: plain
// Windows-1252 text with CR LF line ends.
namespace {

class HelpText : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream file(VEMOL_HELP_TEXT, std::ios::binary);
        ASSERT_TRUE(file) << "cannot open " << VEMOL_HELP_TEXT;
        bytes_ = {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    static std::uint8_t at(std::size_t i) { return static_cast<std::uint8_t>(bytes_[i]); }

    // Line numbers from 1, for messages that lead straight to the place.
    static std::size_t lineOf(std::size_t i) {
        return 1 + static_cast<std::size_t>(
                       std::count(bytes_.begin(), bytes_.begin() + static_cast<long>(i), '\n'));
    }

    static inline std::string bytes_;
};

// The five byte values that Windows-1252 leaves undefined, and control characters other than
// tab and the line end, which an editor shows as garbage or not at all.
bool isWindows1252Text(std::uint8_t byte) {
    constexpr std::array<std::uint8_t, 5> kUndefined = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    if (std::find(kUndefined.begin(), kUndefined.end(), byte) != kUndefined.end())
        return false;
    if (byte == '\t' || byte == '\r' || byte == '\n')
        return true;
    return byte >= 0x20 && byte != 0x7F;
}

TEST_F(HelpText, HoldsOnlyWindows1252Characters) {
    ASSERT_FALSE(bytes_.empty());
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        EXPECT_TRUE(isWindows1252Text(at(i))) << "byte 0x" << std::hex << static_cast<int>(at(i))
                                              << std::dec << " on line " << lineOf(i);
    }
}

// Valid Windows-1252 bytes all the same, but an editor that saved UTF-8 leaves them: a
// byte-order mark, or a lead byte followed by a continuation byte ("Ã©" for "é").
TEST_F(HelpText, HoldsNoUtf8) {
    EXPECT_NE(bytes_.rfind("\xEF\xBB\xBF", 0), 0u) << "starts with a UTF-8 byte-order mark";
    for (std::size_t i = 0; i + 1 < bytes_.size(); ++i) {
        const bool lead = at(i) >= 0xC2 && at(i) <= 0xF4;
        const bool continuation = at(i + 1) >= 0x80 && at(i + 1) <= 0xBF;
        EXPECT_FALSE(lead && continuation) << "a UTF-8 sequence on line " << lineOf(i);
    }
}

TEST_F(HelpText, EveryLineEndsInCrLf) {
    ASSERT_GE(bytes_.size(), 2u);
    EXPECT_EQ(bytes_.substr(bytes_.size() - 2), "\r\n") << "the last line has no CR LF";
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (at(i) == '\n') {
            EXPECT_TRUE(i > 0 && at(i - 1) == '\r') << "LF alone on line " << lineOf(i);
        }
        if (at(i) == '\r') {
            EXPECT_TRUE(i + 1 < bytes_.size() && at(i + 1) == '\n')
                << "CR alone on line " << lineOf(i);
        }
    }
}

// Editors that do not wrap, Notepad among them, show 78 columns in a default window.
TEST_F(HelpText, LinesFitAnEditorWindow) {
    std::size_t start = 0;
    while (start < bytes_.size()) {
        std::size_t end = bytes_.find("\r\n", start);
        if (end == std::string::npos)
            end = bytes_.size();
        EXPECT_LE(end - start, 78u) << "line " << lineOf(start) << " is too long";
        start = end + 2;
    }
}

}  // namespace
