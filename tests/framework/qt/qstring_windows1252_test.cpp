#include "framework/qt/qstring_windows1252.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vemol {
namespace {

struct Crossing {
    const char* name;
    std::string bytes;
    QString unicode;
};

// The case's name, for GoogleTest's output and the test names.
void PrintTo(const Crossing& c, std::ostream* out) {
    *out << c.name;
}

class QStringWindows1252Crossing : public testing::TestWithParam<Crossing> {};

TEST_P(QStringWindows1252Crossing, GoesBothWays) {
    const Crossing& c = GetParam();
    EXPECT_EQ(qStringFromWindows1252(c.bytes), c.unicode);
    EXPECT_EQ(windows1252FromQString(c.unicode), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, QStringWindows1252Crossing,
    testing::Values(Crossing{"ascii", "S = 120", u"S = 120"_qs},
                    Crossing{"copyright", "1.0 \xA9 the", u"1.0 \u00A9 the"_qs},
                    Crossing{"latin1_top", "\xA0\xE9\xFF", u"\u00A0\u00E9\u00FF"_qs},
                    Crossing{"euro_and_quotes", "\x80\x93\x94", u"\u20AC\u201C\u201D"_qs},
                    Crossing{"last_of_the_table", "\x8A\x9F", u"\u0160\u0178"_qs},
                    Crossing{"empty", "", QString()}),
    testing::PrintToStringParamName());

TEST(QStringWindows1252, EveryDefinedByteComesBackAsItself) {
    for (int value = 1; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        const bool undefined =
            value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
        EXPECT_EQ(windows1252FromQString(qStringFromWindows1252(byte)), undefined ? "?" : byte)
            << "byte " << value;
    }
}

TEST(QStringWindows1252, ACharacterTheCodePageLacksBecomesOneQuestionMark) {
    EXPECT_EQ(windows1252FromQString(u"a\u4E2Db"_qs), "a?b");
    EXPECT_EQ(windows1252FromQString(u"\u0081"_qs),
              "?");  // a C1 control, not the undefined byte 0x81
    // Outside the basic plane: two UTF-16 units, one character.
    EXPECT_EQ(windows1252FromQString(QString::fromUtf8("x\xF0\x9F\x90\xBEy")), "x?y");
}

}  // namespace
}  // namespace vemol
