#include <cstdlib>

#include "app/start_failure.h"
#include "framework/window_system.h"
#include "ui/estimator_application.h"
#ifdef __EMSCRIPTEN__
#include "app/web/fit_panel_page.h"
#endif

int main(int argc, char* argv[]) {
    const vemol::WindowSystem windowSystem(argc, argv);
    if (const char* failure = std::getenv(vemol::kStartFailureVariable);
        failure != nullptr && *failure != '\0') {
        return vemol::showStartFailure(failure);
    }
    vemol::EstimatorApplication application;
#ifdef __EMSCRIPTEN__
    vemol::web::addFitPanel();
#endif
    return application.run();
}
