#pragma once

#include "framework/application.h"

namespace vemol {

// The program's application: its main window is a MainWindow.
class EstimatorApplication : public Application {
protected:
    void createMainWindow() override;
};

}  // namespace vemol
