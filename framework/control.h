#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/command.h"

namespace vemol {

class Window;

// A rectangle in the parent's client area, in device-independent pixels.
struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A child control of a window. Made first as an object with its identifier, text and place;
// put on the screen later by create(), which may fail.
class Control {
public:
    Control(Window& window, ControlId id, std::string_view text, Rect rect);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlId id() const { return id_; }
    const Rect& rect() const { return rect_; }
    // Null until create() succeeded, and again once the window's widgets are gone.
    QWidget* widget() const { return widget_; }

    // The name assistive technology reads; without one, Qt takes the control's own text.
    void setAccessibleName(std::string_view name) { accessibleName_ = name; }

    // Asked by the close request of the window. Our controls have nothing to keep, so they agree.
    virtual bool canClose() { return true; }

    // Puts the control on the screen as a child of parent; false when that failed.
    bool create(QWidget& parent);
    // From now on the control tells its window nothing; its widget is about to go.
    void detach() { attached_ = false; }

protected:
    // Makes the widget as a child of parent, which owns it; null when it cannot be made.
    virtual QWidget* makeWidget(QWidget& parent) = 0;

    void notify(Notification code);
    const std::string& initialText() const { return text_; }

private:
    Window& window_;
    ControlId id_;
    std::string text_;
    std::string accessibleName_;
    Rect rect_;
    QPointer<QWidget> widget_;
    bool attached_ = false;
};

// The identifier of a control's widget, kept on the widget so that it can be read back.
ControlId controlId(const QWidget& widget);

}  // namespace vemol
