#pragma once

#include <cstdint>
#include <memory>

#include "framework/control_peer.h"
#include "framework/edit_field_peer.h"

namespace vemol {

class EditField;
class GroupBox;
class Label;
class PushButton;
class Window;

// The on-screen part of a window, made by the window system's backend. It makes the parts of the
// window's controls as its children, each at the control's place, with its identifier and
// text. A make function returns null when the window system could not make the control.
// The peer passes the window system's close request to Window::closeRequest, and each control's
// notifications to Control::notify.
class WindowPeer {
public:
    WindowPeer() = default;
    virtual ~WindowPeer() = default;
    WindowPeer(const WindowPeer&) = delete;
    WindowPeer& operator=(const WindowPeer&) = delete;

    virtual std::unique_ptr<ControlPeer> makePushButton(PushButton& button) = 0;
    virtual std::unique_ptr<ControlPeer> makeLabel(Label& label) = 0;
    virtual std::unique_ptr<ControlPeer> makeGroupBox(GroupBox& box) = 0;
    virtual std::unique_ptr<EditFieldPeer> makeEditField(EditField& field) = 0;

    // Called once all controls are made: the extent they occupy in the client area, in
    // device-independent pixels, for the window's first size.
    virtual void fitFirstSize(std::int32_t width, std::int32_t height) = 0;
    virtual void show() = 0;
    // Takes the window off the screen for good.
    virtual void close() = 0;
    // The Window is going: from now on the peer tells it nothing.
    virtual void detach() = 0;
};

// Implemented by the backend that the build links: makes the on-screen part of window, with its
// title; null when the window system could not make it.
std::unique_ptr<WindowPeer> makeWindowPeer(Window& window);

}  // namespace vemol
