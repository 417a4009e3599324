#pragma once

#include <utility>

#include "framework/web/dom.h"

namespace vemol::web {

// An element of the page that this side made, removed from the page when it goes.
class DomElement {
public:
    explicit DomElement(DomHandle handle) : handle_(handle) {}
    ~DomElement() {
        if (handle_ != 0) {
            vemol_dom_remove(handle_);
        }
    }
    DomElement(const DomElement&) = delete;
    DomElement& operator=(const DomElement&) = delete;
    DomElement(DomElement&& other) noexcept : handle_(std::exchange(other.handle_, 0)) {}
    DomElement& operator=(DomElement&&) = delete;

    DomHandle handle() const { return handle_; }
    explicit operator bool() const { return handle_ != 0; }

private:
    DomHandle handle_;
};

}  // namespace vemol::web
