#include "framework/window.h"

#include <algorithm>
#include <new>

#include "framework/application.h"
#include "framework/code_page.h"

namespace vemol {
namespace {

// Room kept around the controls when the window first opens.
constexpr std::int32_t kMargin = 24;

}  // namespace

Window::Window(std::string_view title) : title_(title) {}

Window::~Window() {
    // The derived window is gone already: nothing may reach it while the widgets are destroyed.
    detach();
    widget_.reset();
}

std::unique_ptr<WindowWidget> Window::makeWidget() {
    return std::make_unique<WindowWidget>(*this);
}

CreationFailure Window::create() {
    try {
        widget_ = makeWidget();
    } catch (const std::bad_alloc&) {
        widget_.reset();
    }
    if (!widget_) {
        return CreationFailure::window;
    }
    widget_->setWindowTitle(fromCodePage(title_));
    std::int32_t width = 0;
    std::int32_t height = 0;
    for (const auto& control : controls_) {
        if (!control->create(*widget_)) {
            return CreationFailure::control;
        }
        width = std::max(width, control->rect().x + control->rect().width);
        height = std::max(height, control->rect().y + control->rect().height);
    }
    // The first size shows every control whole; later sizes move nothing.
    widget_->resize(width + kMargin, height + kMargin);
    return CreationFailure::none;
}

void Window::show() {
    if (widget_) {
        widget_->show();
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
    if (destroyed_ || !widget_) {
        return;
    }
    destroyed_ = true;
    detach();
    widget_->hide();
    if (application_ != nullptr) {
        application_->mainWindowDestroyed();
    }
}

void Window::detach() {
    for (const auto& control : controls_) {
        control->detach();
    }
    if (widget_) {
        widget_->detach();
    }
}

}  // namespace vemol
