#pragma once

#include <cstdint>

namespace vemol {

// The identifier of a child control, which is also a button's command number.
using ControlId = std::uint16_t;

enum class Notification : std::uint8_t {
    clicked,      // a push button was clicked
    changed,      // an edit field's text changed, by typing or by the program
    focusGained,  // an edit field got the keyboard focus
    focusLost,    // an edit field lost it
};

// What a control tells its window.
struct CommandMessage {
    ControlId id = 0;
    Notification code = Notification::clicked;
};

// One entry of a window type's command table: the identifier and the handler it runs.
template <class Derived>
struct CommandEntry {
    ControlId id;
    void (Derived::*handler)(CommandMessage&);
};

}  // namespace vemol
