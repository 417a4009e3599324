#pragma once

#include <string>
#include <vector>

namespace vemol::cli {

// The program's arguments as UTF-8. On Windows they are taken from the UTF-16 command line,
// whatever the ANSI code page, and the standard streams are put into binary mode, so that the
// tool reads and writes the same bytes as on every other system (no CR before each LF).
class ProgramArguments {
public:
    ProgramArguments(int argc, char** argv);

    int count() const { return static_cast<int>(pointers_.size()); }
    const char* const* values() const { return pointers_.data(); }

private:
    std::vector<std::string> arguments_;
    std::vector<const char*> pointers_;
};

// Opens a file named by a UTF-8 path for reading: a descriptor, or -1 with errno set.
int openInputFile(const std::string& path);

}  // namespace vemol::cli
