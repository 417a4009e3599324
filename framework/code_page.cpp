#include "framework/code_page.h"

#include <QList>
#include <array>
#include <cstdint>

namespace vemol {
namespace {

constexpr char16_t kUndefined = u'\uFFFD';
constexpr char kReplacement = '?';

// 0x80 to 0x9F, where Windows-1252 departs from Latin-1; five of them mean nothing.
constexpr std::array<char16_t, 32> kHighControls = {
    u'\u20AC',  kUndefined, u'\u201A', u'\u0192', u'\u201E', u'\u2026',  u'\u2020', u'\u2021',
    u'\u02C6',  u'\u2030',  u'\u0160', u'\u2039', u'\u0152', kUndefined, u'\u017D', kUndefined,
    kUndefined, u'\u2018',  u'\u2019', u'\u201C', u'\u201D', u'\u2022',  u'\u2013', u'\u2014',
    u'\u02DC',  u'\u2122',  u'\u0161', u'\u203A', u'\u0153', kUndefined, u'\u017E', u'\u0178',
};

bool inHighControls(std::uint32_t value) {
    return value >= 0x80 && value <= 0x9F;
}

char16_t decode(unsigned char byte) {
    return inHighControls(byte) ? kHighControls[byte - 0x80] : char16_t{byte};
}

char encode(char32_t character) {
    if (character < 0x100 && !inHighControls(character)) {
        return static_cast<char>(character);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] != kUndefined && kHighControls[i] == character) {
            return static_cast<char>(0x80 + i);
        }
    }
    return kReplacement;
}

}  // namespace

QString fromCodePage(std::string_view text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (char byte : text) {
        result.append(QChar(decode(static_cast<unsigned char>(byte))));
    }
    return result;
}

std::string toCodePage(QStringView text) {
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    // By code point, so that a character outside the basic plane becomes one "?", not two.
    for (char32_t character : text.toUcs4()) {
        result.push_back(encode(character));
    }
    return result;
}

}  // namespace vemol
