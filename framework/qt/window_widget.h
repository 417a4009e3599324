#pragma once

#include <QWidget>

namespace vemol {

class Window;

// The on-screen part of a Window. It passes the window system's close request to its Window and
// keeps the keyboard rules: the window itself has the focus after each activation, unless a
// click into a control activated it, and no key moves the focus between controls.
class WindowWidget : public QWidget {
public:
    explicit WindowWidget(Window& owner);

    // The Window is going; from now on the widget tells it nothing.
    void detach() { owner_ = nullptr; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Window* owner_;
};

}  // namespace vemol
