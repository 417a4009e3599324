#include "framework/window_system.h"

#include <QApplication>

namespace vemol {

struct WindowSystem::Connection {
    // Qt keeps a reference to the count, so it lives beside the QApplication.
    int argumentCount;
    QApplication application;

    Connection(int argc, char* argv[])
        : argumentCount(argc > 0 ? 1 : 0), application(argumentCount, argv) {}
};

// Only the program's name goes to Qt, not even Qt's own options.
WindowSystem::WindowSystem(int argc, char* argv[])
    : connection_(std::make_unique<Connection>(argc, argv)) {}

WindowSystem::~WindowSystem() = default;

}  // namespace vemol
