#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <memory>
#include <stdexcept>

#include "framework/qt/qt_widgets.h"
#include "framework/window.h"

namespace vemol::test {

// Creates window on the screen and waits until it is shown and active.
inline bool createAndActivate(Window& window) {
    if (window.create() != CreationFailure::none) {
        return false;
    }
    window.show();
    QWidget* widget = qtWidget(window);
    widget->activateWindow();
    return QTest::qWaitForWindowExposed(widget) && QTest::qWaitForWindowActive(widget);
}

template <class T>
T* widgetOf(const Control& control) {
    return qobject_cast<T*>(qtWidget(control));
}

// A control whose creation on the screen fails.
class FailingControl : public Control {
public:
    FailingControl(Window& window, ControlId id) : Control(window, id, "fails", {0, 0, 10, 10}) {}

protected:
    std::unique_ptr<ControlPeer> makePeer(WindowPeer& /*parent*/) override { return nullptr; }
};

// A window whose own creation on the screen fails.
class WindowWithoutWidget : public Window {
public:
    WindowWithoutWidget() : Window("no widget") {}

protected:
    std::unique_ptr<WindowPeer> makePeer() override { return nullptr; }
};

}  // namespace vemol::test
