#pragma once

#include <string>
#include <string_view>

#include "framework/control_peer.h"

namespace vemol {

// The on-screen part of an edit field. Texts cross as Windows-1252, one byte per character; the
// backend converts them at its edge.
class EditFieldPeer : public ControlPeer {
public:
    virtual std::string text() const = 0;
    // Replaces the whole text and shows it from its start, however long it is.
    virtual void setText(std::string_view text) = 0;
};

}  // namespace vemol
