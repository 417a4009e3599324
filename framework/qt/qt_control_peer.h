#pragma once

#include "framework/control_peer.h"
#include "framework/qt/qt_widget_holder.h"

namespace vemol {

// The Qt peer of a button, a label or a group box: only its widget.
class QtControlPeer final : public ControlPeer, public QtWidgetHolder {
public:
    using QtWidgetHolder::QtWidgetHolder;
};

}  // namespace vemol
