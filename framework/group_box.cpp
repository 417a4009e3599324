#include "framework/group_box.h"

#include "framework/window_peer.h"

namespace vemol {

GroupBox::GroupBox(Window& window, ControlId id, std::string_view text, Rect rect)
    : Control(window, id, text, rect) {}

std::unique_ptr<ControlPeer> GroupBox::makePeer(WindowPeer& parent) {
    return parent.makeGroupBox(*this);
}

}  // namespace vemol
