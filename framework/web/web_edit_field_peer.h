#pragma once

#include <string>
#include <string_view>

#include "framework/edit_field_peer.h"
#include "framework/web/dom_element.h"

namespace vemol::web {

// The on-screen part of an edit field: an input element whose maxlength is the input limit,
// which binds only what the user types or pastes, never what the program writes.
class WebEditFieldPeer : public EditFieldPeer {
public:
    explicit WebEditFieldPeer(DomElement element) : element_(std::move(element)) {}

    std::string text() const override;
    void setText(std::string_view text) override;

private:
    DomElement element_;
};

}  // namespace vemol::web
