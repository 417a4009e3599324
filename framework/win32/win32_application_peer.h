#pragma once

#include "framework/application_peer.h"

namespace vemol {

// The thread's message loop, with no dialog-style keyboard handling and no accelerators: Tab
// and Enter move and press nothing.
class Win32ApplicationPeer final : public ApplicationPeer {
public:
    void runLoop() override;
    void quitLoop() override;
};

}  // namespace vemol
