#include "framework/control.h"

#include <new>

#include "framework/window.h"

namespace vemol {

Control::Control(Window& window, ControlId id, std::string_view text, Rect rect)
    : window_(window), id_(id), text_(text), rect_(rect) {}

Control::~Control() = default;

bool Control::create(WindowPeer& parent) {
    try {
        peer_ = makePeer(parent);
    } catch (const std::bad_alloc&) {
        peer_.reset();
    }
    attached_ = peer_ != nullptr;
    return attached_;
}

void Control::notify(Notification code) {
    if (!attached_) {
        return;
    }
    CommandMessage message{id_, code};
    window_.notify(message);
}

}  // namespace vemol
