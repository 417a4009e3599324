#include "framework/application.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <new>
#include <string_view>

#include "framework/message_box.h"

namespace vemol {

Application::Application() : peer_(makeApplicationPeer(*this)) {}

Application::~Application() = default;

int Application::run() {
    const StartupError error = startUp();
    if (error != StartupError::none && !continueAfter(error)) {
        return static_cast<int>(error);
    }
    if (!mainWindow_) {
        return continueAfter(StartupError::noMainWindow)
                   ? 0
                   : static_cast<int>(StartupError::noMainWindow);
    }
    peer_->runLoop();
    mainWindow_.reset();
    return 0;
}

bool Application::canClose() const {
    return !mainWindow_ || mainWindow_->canClose();
}

void Application::setMainWindow(std::unique_ptr<Window> window) {
    mainWindow_ = std::move(window);
    if (mainWindow_) {
        mainWindow_->application_ = this;
    }
}

StartupError Application::startUp() {
    try {
        createMainWindow();
    } catch (const std::bad_alloc&) {
        mainWindow_.reset();
        return StartupError::outOfMemory;
    }
    if (!mainWindow_) {
        return StartupError::none;
    }
    const CreationFailure failure = mainWindow_->create();
    if (failure != CreationFailure::none) {
        mainWindow_.reset();  // with whatever was created of it
        return failure == CreationFailure::window ? StartupError::windowCreation
                                                  : StartupError::controlCreation;
    }
    mainWindow_->show();
    return StartupError::none;
}

void Application::mainWindowDestroyed() {
    // The handler that made the close request may still be running inside the window: the
    // window object goes once the loop has ended.
    peer_->quitLoop();
}

bool continueAfter(StartupError error) {
    constexpr std::string_view kPrefix = "Error code = ";
    constexpr std::string_view kSuffix = ". Continue?";
    std::array<char, 48> text{};
    char* end = std::copy(kPrefix.begin(), kPrefix.end(), text.data());
    end = std::to_chars(end, text.data() + text.size(), static_cast<int>(error)).ptr;
    end = std::copy(kSuffix.begin(), kSuffix.end(), end);
    const std::string_view message(text.data(), static_cast<std::size_t>(end - text.data()));
    return showMessageBox(nullptr, message, "Application Error", MessageIcon::stop,
                          MessageButtons::yesNo) == MessageAnswer::yes;
}

}  // namespace vemol
