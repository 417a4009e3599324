#pragma once

#include "framework/window.h"

namespace vemol {

// A window whose type binds control identifiers to its own handlers. Derived declares
//     static const std::array<CommandEntry<Derived>, N> commandTable;
// and each handler takes the CommandMessage by reference.
template <class Derived>
class CommandWindow : public Window {
public:
    using Window::Window;

protected:
    bool dispatchCommand(CommandMessage& message) final {
        for (const CommandEntry<Derived>& entry : Derived::commandTable) {
            if (entry.id == message.id) {
                (static_cast<Derived&>(*this).*entry.handler)(message);
                return true;
            }
        }
        return false;
    }
};

}  // namespace vemol
