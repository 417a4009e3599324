#include "framework/win32/win32_edit_field_peer.h"

#include "framework/win32/wide_text.h"

namespace vemol {

std::string Win32EditFieldPeer::text() const {
    const int length = GetWindowTextLengthW(handle_);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(handle_, wide.data(), length + 1);
    wide.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return windows1252FromWide(wide);
}

void Win32EditFieldPeer::setText(std::string_view text) {
    SetWindowTextW(handle_, wideFromWindows1252(text).c_str());
}

}  // namespace vemol
