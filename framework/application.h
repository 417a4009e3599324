#pragma once

#include <cstdint>
#include <memory>

#include "framework/application_peer.h"
#include "framework/window.h"

namespace vemol {

// The numbers of the start-up failure report.
enum class StartupError : std::int32_t {
    none = 0,
    windowCreation = -1,   // the main window could not be created
    outOfMemory = -2,      // memory ran short while the window objects were made
    controlCreation = -4,  // one of its controls could not be created
    noMainWindow = -5,     // follows each of the three above
};

// The application: start-up, the message loop and the report of start-up failures. A program
// derives from it and replaces createMainWindow. The WindowSystem must exist first.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Starts up, then runs the message loop until the main window is destroyed; returns the
    // program's exit code: 0, or the number of a start-up failure the user chose not to pass.
    int run();

    // The close request of the main window: the application passes the question to it.
    bool canClose() const;
    Window* mainWindow() const { return mainWindow_.get(); }

protected:
    // Makes the main window object, with its controls, and hands it to setMainWindow.
    virtual void createMainWindow() = 0;
    void setMainWindow(std::unique_ptr<Window> window);

private:
    friend class Window;
    StartupError startUp();
    void mainWindowDestroyed();

    std::unique_ptr<ApplicationPeer> peer_;
    std::unique_ptr<Window> mainWindow_;
};

// The start-up failure box; true when the user answers Yes.
bool continueAfter(StartupError error);

}  // namespace vemol
