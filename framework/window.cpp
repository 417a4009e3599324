#include "framework/window.h"

#include <algorithm>
#include <new>

#include "framework/application.h"

namespace vemol {

Window::Window(std::string_view title) : title_(title) {}

Window::~Window() {
    // The derived window is gone already: nothing may reach it while the peers are destroyed.
    detach();
    peer_.reset();
}

std::unique_ptr<WindowPeer> Window::makePeer() {
    return makeWindowPeer(*this);
}

CreationFailure Window::create() {
    try {
        peer_ = makePeer();
    } catch (const std::bad_alloc&) {
        peer_.reset();
    }
    if (!peer_) {
        return CreationFailure::window;
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    for (const auto& control : controls_) {
        if (!control->create(*peer_)) {
            return CreationFailure::control;
        }
        width = std::max(width, control->rect().x + control->rect().width);
        height = std::max(height, control->rect().y + control->rect().height);
    }
    // The first size shows every control whole; later sizes move nothing.
    peer_->fitFirstSize(width, height);
    return CreationFailure::none;
}

void Window::show() {
    if (peer_) {
        peer_->show();
    }
}

void Window::closeRequest() {
    const bool granted = application_ != nullptr ? application_->canClose() : canClose();
    if (granted) {
        destroy();
    }
}

bool Window::canClose() const {
    return std::all_of(controls_.begin(), controls_.end(),
                       [](const auto& control) { return control->canClose(); });
}

void Window::notify(CommandMessage& message) {
    if (!dispatchCommand(message)) {
        defaultProcessing(message);
    }
}

bool Window::dispatchCommand(CommandMessage& /*message*/) {
    return false;
}

void Window::defaultProcessing(CommandMessage& /*message*/) {}

void Window::destroy() {
    if (destroyed_ || !peer_) {
        return;
    }
    destroyed_ = true;
    detach();
    peer_->close();
    if (application_ != nullptr) {
        application_->mainWindowDestroyed();
    }
}

void Window::detach() {
    for (const auto& control : controls_) {
        control->detach();
    }
    if (peer_) {
        peer_->detach();
    }
}

}  // namespace vemol
