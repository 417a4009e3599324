#include <emscripten/emscripten.h>

#include <memory>

#include "framework/application_peer.h"
#include "framework/web/dom.h"

namespace vemol {
namespace {

// The page has its own message loop, which it runs between the program's handlers. Entering the
// loop hands control back to the page for good; the stack of the caller, and so the objects
// that main made, stay as they are.
class WebApplicationPeer : public ApplicationPeer {
public:
    void runLoop() override { emscripten_exit_with_live_runtime(); }
    void quitLoop() override { vemol_dom_end_program(0); }
};

}  // namespace

std::unique_ptr<ApplicationPeer> makeApplicationPeer(Application& /*application*/) {
    return std::make_unique<WebApplicationPeer>();
}

}  // namespace vemol
