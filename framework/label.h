#pragma once

#include "framework/control.h"

namespace vemol {

// Left-aligned text that never changes; takes no input and tells nothing.
class Label : public Control {
public:
    Label(Window& window, ControlId id, std::string_view text, Rect rect);

protected:
    std::unique_ptr<ControlPeer> makePeer(WindowPeer& parent) override;
};

}  // namespace vemol
