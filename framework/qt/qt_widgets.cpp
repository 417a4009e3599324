#include "framework/qt/qt_widgets.h"

#include <QVariant>

#include "framework/control.h"
#include "framework/qt/qt_widget_holder.h"
#include "framework/qt/qt_window_peer.h"
#include "framework/window.h"

namespace vemol {
namespace {

constexpr const char* kIdProperty = "vemolControlId";

}  // namespace

QWidget* qtWidget(const Window& window) {
    return window.peer() == nullptr ? nullptr : qtWidget(*window.peer());
}

QWidget* qtWidget(const WindowPeer& peer) {
    const auto* qtPeer = dynamic_cast<const QtWindowPeer*>(&peer);
    return qtPeer == nullptr ? nullptr : qtPeer->widget();
}

QWidget* qtWidget(const Control& control) {
    return control.peer() == nullptr ? nullptr : qtWidget(*control.peer());
}

QWidget* qtWidget(const ControlPeer& peer) {
    const auto* holder = dynamic_cast<const QtWidgetHolder*>(&peer);
    return holder == nullptr ? nullptr : holder->widget();
}

void setControlId(QWidget& widget, ControlId id) {
    widget.setProperty(kIdProperty, id);
}

ControlId controlId(const QWidget& widget) {
    return static_cast<ControlId>(widget.property(kIdProperty).toUInt());
}

}  // namespace vemol
