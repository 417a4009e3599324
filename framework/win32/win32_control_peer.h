#pragma once

#include <windows.h>

#include "framework/control_peer.h"

namespace vemol {

// The Win32 peer of a button, a label or a group box: its child window, destroyed with the
// main window.
class Win32ControlPeer final : public ControlPeer {
public:
    explicit Win32ControlPeer(HWND handle) : handle_(handle) {}

    HWND handle() const { return handle_; }

private:
    HWND handle_;
};

}  // namespace vemol
