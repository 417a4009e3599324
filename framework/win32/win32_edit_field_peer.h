#pragma once

#include <windows.h>

#include "framework/edit_field_peer.h"

namespace vemol {

// An edit field on Win32: an EDIT child window. Its input limit (EM_LIMITTEXT) binds only what
// the user types or pastes; WM_SETTEXT shows a longer text whole.
class Win32EditFieldPeer final : public EditFieldPeer {
public:
    explicit Win32EditFieldPeer(HWND handle) : handle_(handle) {}

    HWND handle() const { return handle_; }

    std::string text() const override;
    void setText(std::string_view text) override;

private:
    HWND handle_;
};

}  // namespace vemol
