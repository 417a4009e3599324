#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/command.h"
#include "framework/control.h"
#include "framework/window_peer.h"

namespace vemol {

class Application;

enum class CreationFailure : std::uint8_t { none, window, control };

// A top-level window with its child controls. Made first as objects, put on the screen by
// create(). Control notifications arrive at notify(); a window type binds identifiers to
// handlers with a command table (see CommandWindow), and what finds no entry goes to the
// default processing, which does nothing.
class Window {
public:
    explicit Window(std::string_view title);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Makes a child control; the window owns it. Controls are created on the screen in the
    // order in which they were added.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto control = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& added = *control;
        controls_.push_back(std::move(control));
        return added;
    }

    // Creates the window and then its controls, in order. On failure the caller discards the
    // window with whatever was created of it.
    CreationFailure create();
    void show();

    std::string_view title() const { return title_; }
    // Null until create() made it.
    WindowPeer* peer() const { return peer_.get(); }

    // The close request, from the window system or the program. The main window's application
    // decides; any other window asks its controls. If granted, the window is destroyed.
    void closeRequest();
    // Asks each control in turn whether the window may close.
    bool canClose() const;

    void notify(CommandMessage& message);

protected:
    // Makes the window's own on-screen part; null when it cannot be made.
    virtual std::unique_ptr<WindowPeer> makePeer();
    // Runs the handler bound to message.id; false when there is none.
    virtual bool dispatchCommand(CommandMessage& message);
    virtual void defaultProcessing(CommandMessage& message);

private:
    friend class Application;
    void destroy();
    void detach();

    Application* application_ = nullptr;
    std::string title_;
    // Declared before the peer, so that the window's on-screen part goes first and never
    // reaches a freed control.
    std::vector<std::unique_ptr<Control>> controls_;
    std::unique_ptr<WindowPeer> peer_;
    bool destroyed_ = false;
};

}  // namespace vemol
