#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace vemol {

// The program's texts are single-byte Windows-1252; Qt's are Unicode. These two are the only
// crossing between them.
QString qStringFromWindows1252(std::string_view text);

// One byte per character; a character Windows-1252 lacks becomes "?".
std::string windows1252FromQString(QStringView text);

}  // namespace vemol
