#include "framework/win32/win32_application_peer.h"

#include <windows.h>

namespace vemol {

std::unique_ptr<ApplicationPeer> makeApplicationPeer(Application& /*application*/) {
    // The system's question at shutdown reaches the main window (WM_QUERYENDSESSION).
    return std::make_unique<Win32ApplicationPeer>();
}

void Win32ApplicationPeer::runLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32ApplicationPeer::quitLoop() {
    PostQuitMessage(0);
}

}  // namespace vemol
