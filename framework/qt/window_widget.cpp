#include "framework/qt/window_widget.h"

#include <QCloseEvent>

#include "framework/window.h"

namespace vemol {

WindowWidget::WindowWidget(Window& owner) : owner_(&owner) {
    // The window holds the focus itself while no control has it. Its controls take the focus
    // only from a click, so no key moves it between them.
    setFocusPolicy(Qt::ClickFocus);
    // The client area is painted in the window colour, the one edit fields use.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

bool WindowWidget::event(QEvent* event) {
    const QEvent::Type type = event->type();
    const bool handled = QWidget::event(event);
    // Qt gives an activated window's focus back to the widget that had it last. Making the
    // window itself that widget when it is deactivated leaves every control without focus after
    // the next activation, unless a click into a control came first: the window system may
    // report that click before the activation it causes, and the control keeps the focus.
    if (type == QEvent::WindowDeactivate) {
        setFocus(Qt::ActiveWindowFocusReason);
    }
    return handled;
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    // The Window decides, and destroys itself if it may close.
    event->ignore();
    if (owner_ != nullptr) {
        owner_->closeRequest();
    }
}

}  // namespace vemol
