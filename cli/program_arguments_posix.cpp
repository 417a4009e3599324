#include <fcntl.h>

#include "cli/program_arguments.h"

namespace vemol::cli {

ProgramArguments::ProgramArguments(int argc, char** argv) : arguments_(argv, argv + argc) {
    for (const std::string& argument : arguments_) {
        pointers_.push_back(argument.c_str());
    }
}

int openInputFile(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

}  // namespace vemol::cli
