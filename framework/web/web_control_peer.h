#pragma once

#include <cstddef>

#include "framework/control.h"
#include "framework/control_peer.h"
#include "framework/web/dom_element.h"

namespace vemol::web {

// Makes the element of control in the window's client area, at the control's place, with its
// identifier as data-id and its accessible name; the element tells control its notifications.
// A handle of 0 when the page could not make it.
DomElement makeControlElement(DomHandle window, DomKind kind, Control& control,
                              std::size_t inputLimit = 0);

// The on-screen part of a push button, a label or a group box: its element and nothing else.
class WebControlPeer : public ControlPeer {
public:
    explicit WebControlPeer(DomElement element) : element_(std::move(element)) {}

private:
    DomElement element_;
};

}  // namespace vemol::web
