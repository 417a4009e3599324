#include "framework/window_system.h"
#include "ui/estimator_application.h"

int main(int argc, char* argv[]) {
    const vemol::WindowSystem windowSystem(argc, argv);
    vemol::EstimatorApplication application;
    return application.run();
}
