#pragma once

#include <memory>

namespace vemol {

class Application;

// The window system's side of the application: its message loop. The backend also gives the
// system's question whether the program may end (at a shutdown) the answer of
// Application::canClose.
class ApplicationPeer {
public:
    ApplicationPeer() = default;
    virtual ~ApplicationPeer() = default;
    ApplicationPeer(const ApplicationPeer&) = delete;
    ApplicationPeer& operator=(const ApplicationPeer&) = delete;

    // Takes and delivers messages until quitLoop is called.
    virtual void runLoop() = 0;
    // Ends runLoop once the message being handled now is done.
    virtual void quitLoop() = 0;
};

// Implemented by the backend that the build links.
std::unique_ptr<ApplicationPeer> makeApplicationPeer(Application& application);

}  // namespace vemol
