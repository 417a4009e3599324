#include "ui/estimator_application.h"

#include <memory>

#include "ui/main_window.h"

namespace vemol {

void EstimatorApplication::createMainWindow() {
    setMainWindow(std::make_unique<MainWindow>());
}

}  // namespace vemol
