#pragma once

#include <cstdint>
#include <memory>

#include "framework/control.h"
#include "framework/web/dom_element.h"
#include "framework/window_peer.h"

namespace vemol::web {

// The on-screen part of a window: a frame with a title bar and a client area in which the
// controls stand at their places. Only a click gives a control the focus; no key moves it, and
// Enter presses no button.
class WebWindowPeer : public WindowPeer {
public:
    explicit WebWindowPeer(DomElement frame) : frame_(std::move(frame)) {}

    std::unique_ptr<ControlPeer> makePushButton(PushButton& button) override;
    std::unique_ptr<ControlPeer> makeLabel(Label& label) override;
    std::unique_ptr<ControlPeer> makeGroupBox(GroupBox& box) override;
    std::unique_ptr<EditFieldPeer> makeEditField(EditField& field) override;

    void fitFirstSize(std::int32_t width, std::int32_t height) override;
    void show() override;
    void close() override;
    void detach() override;

private:
    std::unique_ptr<ControlPeer> makePlain(DomKind kind, Control& control);

    DomElement frame_;
};

}  // namespace vemol::web
