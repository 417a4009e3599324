#include <QApplication>

#include "ui/estimator_application.h"

int main(int argc, char* argv[]) {
    // The program reads no command line, not even Qt's own options.
    int qtArgumentCount = argc > 0 ? 1 : 0;
    QApplication qt(qtArgumentCount, argv);
    vemol::EstimatorApplication application;
    return application.run();
}
