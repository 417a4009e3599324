#include "framework/label.h"

#include "framework/window_peer.h"

namespace vemol {

Label::Label(Window& window, ControlId id, std::string_view text, Rect rect)
    : Control(window, id, text, rect) {}

std::unique_ptr<ControlPeer> Label::makePeer(WindowPeer& parent) {
    return parent.makeLabel(*this);
}

}  // namespace vemol
