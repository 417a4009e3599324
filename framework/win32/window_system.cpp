#include "framework/window_system.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

namespace vemol {

struct WindowSystem::Connection {};

WindowSystem::WindowSystem(int /*argc*/, char* /*argv*/[]) {
    // The controls of common controls 6, which the manifest asks for, draw in the visual style.
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
}

WindowSystem::~WindowSystem() = default;

}  // namespace vemol
