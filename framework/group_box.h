#pragma once

#include "framework/control.h"

namespace vemol {

// A frame with its caption at the top left. It takes no input: clicks pass through it to the
// controls that it frames.
class GroupBox : public Control {
public:
    GroupBox(Window& window, ControlId id, std::string_view text, Rect rect);

protected:
    std::unique_ptr<ControlPeer> makePeer(WindowPeer& parent) override;
};

}  // namespace vemol
