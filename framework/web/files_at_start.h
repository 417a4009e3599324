#pragma once

#include <string_view>

namespace vemol::web {

// Notes the files of the working folder as they are at start: those that came with the program
// (help.txt), built into the page.
void rememberFilesAtStart();

// True while fileName is one of them, unchanged since the start.
bool cameWithProgram(std::string_view fileName);

}  // namespace vemol::web
