#pragma once

#include <QObject>

#include "framework/application_peer.h"

namespace vemol {

// The message loop of the QApplication. Only the end of the main window ends the program.
class QtApplicationPeer final : public ApplicationPeer {
public:
    explicit QtApplicationPeer(Application& application);

    void runLoop() override;
    void quitLoop() override;

private:
    // Receives the end of the loop, posted so that the handler that asked for it ends first.
    QObject context_;
};

}  // namespace vemol
