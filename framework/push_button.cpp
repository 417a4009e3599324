#include "framework/push_button.h"

#include "framework/window_peer.h"

namespace vemol {

PushButton::PushButton(Window& window, ControlId id, std::string_view text, Rect rect)
    : Control(window, id, text, rect) {}

std::unique_ptr<ControlPeer> PushButton::makePeer(WindowPeer& parent) {
    return parent.makePushButton(*this);
}

}  // namespace vemol
