#pragma once

#include <memory>

#include "framework/qt/window_widget.h"
#include "framework/window_peer.h"

namespace vemol {

class Control;

// A window on Qt: a WindowWidget, with the controls' widgets as its children.
class QtWindowPeer final : public WindowPeer {
public:
    QtWindowPeer(Window& window, std::unique_ptr<WindowWidget> widget);

    WindowWidget* widget() const { return widget_.get(); }

    std::unique_ptr<ControlPeer> makePushButton(PushButton& button) override;
    std::unique_ptr<ControlPeer> makeLabel(Label& label) override;
    std::unique_ptr<ControlPeer> makeGroupBox(GroupBox& box) override;
    std::unique_ptr<EditFieldPeer> makeEditField(EditField& field) override;

    void fitFirstSize(std::int32_t width, std::int32_t height) override;
    void show() override;
    void close() override;
    void detach() override;

private:
    // Puts a made widget at the control's place, with its identifier and name, and shows it.
    void place(QWidget& widget, const Control& control) const;

    std::unique_ptr<WindowWidget> widget_;
};

}  // namespace vemol
