#include "framework/control.h"

#include <new>

#include "framework/code_page.h"
#include "framework/window.h"

namespace vemol {
namespace {

constexpr const char* kIdProperty = "vemolControlId";

}  // namespace

Control::Control(Window& window, ControlId id, std::string_view text, Rect rect)
    : window_(window), id_(id), text_(text), rect_(rect) {}

Control::~Control() = default;

bool Control::create(QWidget& parent) {
    QWidget* widget = nullptr;
    try {
        widget = makeWidget(parent);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (widget == nullptr) {
        return false;
    }
    widget->setGeometry(rect_.x, rect_.y, rect_.width, rect_.height);
    widget->setProperty(kIdProperty, id_);
    if (!accessibleName_.empty()) {
        widget->setAccessibleName(fromCodePage(accessibleName_));
    }
    widget->show();
    widget_ = widget;
    attached_ = true;
    return true;
}

void Control::notify(Notification code) {
    if (!attached_) {
        return;
    }
    CommandMessage message{id_, code};
    window_.notify(message);
}

ControlId controlId(const QWidget& widget) {
    return static_cast<ControlId>(widget.property(kIdProperty).toUInt());
}

}  // namespace vemol
