#pragma once

#include "framework/control.h"

namespace vemol {

// A push button that tells its window of each click. Never a default button: Enter presses
// nothing; Space presses it while it has the focus, which only a click gives it.
class PushButton : public Control {
public:
    PushButton(Window& window, ControlId id, std::string_view text, Rect rect);

protected:
    std::unique_ptr<ControlPeer> makePeer(WindowPeer& parent) override;
};

}  // namespace vemol
