#pragma once

namespace vemol {

// The on-screen part of a control, made by the window system's backend. A control whose part
// needs nothing from the framework after creation (a button, a label, a group box) has a peer of
// this type; it is destroyed with its control.
class ControlPeer {
public:
    ControlPeer() = default;
    virtual ~ControlPeer() = default;
    ControlPeer(const ControlPeer&) = delete;
    ControlPeer& operator=(const ControlPeer&) = delete;
};

}  // namespace vemol
