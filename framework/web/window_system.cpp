#include "framework/window_system.h"

#include "framework/web/files_at_start.h"

namespace vemol {

// The page is the window system: there is nothing to connect to.
struct WindowSystem::Connection {};

WindowSystem::WindowSystem(int /*argc*/, char* /*argv*/[]) {
    web::rememberFilesAtStart();
}

WindowSystem::~WindowSystem() = default;

}  // namespace vemol
