#pragma once

#include <QWidget>

#include "framework/command.h"

namespace vemol {

class Control;
class ControlPeer;
class Window;
class WindowPeer;

// The Qt widgets behind the framework's objects, for the Qt backend and its tests. Null while
// the object is not on the screen.
QWidget* qtWidget(const Window& window);
QWidget* qtWidget(const WindowPeer& peer);
QWidget* qtWidget(const Control& control);
QWidget* qtWidget(const ControlPeer& peer);

// The identifier of a control, kept on its widget so that it can be read back.
void setControlId(QWidget& widget, ControlId id);
ControlId controlId(const QWidget& widget);

}  // namespace vemol
