#include "framework/window_system.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace vemol {
namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Without a display Qt would abort inside QApplication with a page about platform plugins;
// the program says in one line what is missing and ends with exit code 1. A platform that Qt is
// told to use (offscreen, a VNC server) needs no display.
void requireDisplay() {
    if (!isSet("QT_QPA_PLATFORM") && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        std::fputs(
            "vemol: the window needs a desktop session, and neither DISPLAY nor "
            "WAYLAND_DISPLAY is set\n",
            stderr);
        std::exit(1);
    }
}

QtMessageHandler qtHandler = nullptr;

// While Qt connects: a display that is named but cannot be reached ends the program the same
// way. Qt's own warnings before it, which name the display, go out as usual.
void onConnectionMessage(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs("vemol: the window needs a desktop session, and the display cannot be reached\n",
                   stderr);
        std::_Exit(1);
    }
    qtHandler(type, context, message);
}

}  // namespace

struct WindowSystem::Connection {
    // Qt keeps a reference to the count, so it lives beside the QApplication.
    int argumentCount;
    QApplication application;

    Connection(int argc, char* argv[])
        : argumentCount(argc > 0 ? 1 : 0), application(argumentCount, argv) {}
};

// Only the program's name goes to Qt, not even Qt's own options.
WindowSystem::WindowSystem(int argc, char* argv[]) {
    requireDisplay();
    qtHandler = qInstallMessageHandler(onConnectionMessage);
    connection_ = std::make_unique<Connection>(argc, argv);
    qInstallMessageHandler(qtHandler);
}

WindowSystem::~WindowSystem() = default;

}  // namespace vemol
