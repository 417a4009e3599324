#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/command.h"
#include "framework/control_peer.h"

namespace vemol {

class Window;
class WindowPeer;

// A rectangle in the parent's client area, in device-independent pixels.
struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A child control of a window. Made first as an object with its identifier, text and place;
// put on the screen later by create(), which may fail.
class Control {
public:
    Control(Window& window, ControlId id, std::string_view text, Rect rect);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlId id() const { return id_; }
    const Rect& rect() const { return rect_; }
    // The text the control is made with; an edit field's text while it is not on the screen.
    std::string_view initialText() const { return text_; }
    std::string_view accessibleName() const { return accessibleName_; }
    // Null until create() succeeded.
    ControlPeer* peer() const { return peer_.get(); }

    // The name assistive technology reads; without one, the control's own text is read.
    void setAccessibleName(std::string_view name) { accessibleName_ = name; }

    // Asked by the close request of the window. Our controls have nothing to keep, so they agree.
    virtual bool canClose() { return true; }

    // Puts the control on the screen as a child of parent; false when that failed.
    bool create(WindowPeer& parent);
    // From now on the control tells its window nothing; its on-screen part is about to go.
    void detach() { attached_ = false; }

    // Called by the backend when the control's on-screen part tells something.
    void notify(Notification code);

protected:
    // Makes the on-screen part as a child of parent; null when it cannot be made.
    virtual std::unique_ptr<ControlPeer> makePeer(WindowPeer& parent) = 0;

    void setInitialText(std::string_view text) { text_ = text; }

private:
    Window& window_;
    ControlId id_;
    std::string text_;
    std::string accessibleName_;
    Rect rect_;
    std::unique_ptr<ControlPeer> peer_;
    bool attached_ = false;
};

}  // namespace vemol
