#include "framework/message_box.h"

#include <windows.h>

#include "framework/win32/wide_text.h"
#include "framework/win32/win32_window_peer.h"
#include "framework/window.h"

namespace vemol {

MessageAnswer showMessageBox(const Window* owner, std::string_view text, std::string_view title,
                             MessageIcon icon, MessageButtons buttons) {
    HWND ownerHandle = nullptr;
    if (owner != nullptr) {
        if (const auto* peer = dynamic_cast<const Win32WindowPeer*>(owner->peer())) {
            ownerHandle = peer->handle();
        }
    }
    const bool yesNo = buttons == MessageButtons::yesNo;
    const UINT style = (icon == MessageIcon::stop ? MB_ICONSTOP : MB_ICONWARNING) |
                       (yesNo ? MB_YESNO : MB_OK) | MB_DEFBUTTON1 |
                       (ownerHandle == nullptr ? MB_TASKMODAL : MB_APPLMODAL);
    const int answer = MessageBoxW(ownerHandle, wideFromWindows1252(text).c_str(),
                                   wideFromWindows1252(title).c_str(), style);
    if (!yesNo) {
        return MessageAnswer::ok;
    }
    return answer == IDYES ? MessageAnswer::yes : MessageAnswer::no;
}

}  // namespace vemol
