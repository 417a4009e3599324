#pragma once

#include <memory>

namespace vemol {

// The program's connection to the window system, made first in main and kept until the end.
// It passes the window system none of the program's arguments: the program reads no command
// line. Implemented by the backend that the build links.
class WindowSystem {
public:
    WindowSystem(int argc, char* argv[]);
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    struct Connection;

private:
    std::unique_ptr<Connection> connection_;
};

}  // namespace vemol
