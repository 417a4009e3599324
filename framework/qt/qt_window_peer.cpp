#include "framework/qt/qt_window_peer.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "framework/edit_field.h"
#include "framework/group_box.h"
#include "framework/label.h"
#include "framework/push_button.h"
#include "framework/qt/edged_widget.h"
#include "framework/qt/qstring_windows1252.h"
#include "framework/qt/qt_control_peer.h"
#include "framework/qt/qt_edit_field_peer.h"
#include "framework/qt/qt_widgets.h"
#include "framework/window.h"

namespace vemol {
namespace {

// Room kept around the controls when the window first opens.
constexpr std::int32_t kMargin = 24;

}  // namespace

std::unique_ptr<WindowPeer> makeWindowPeer(Window& window) {
    auto widget = std::make_unique<WindowWidget>(window);
    widget->setWindowTitle(qStringFromWindows1252(window.title()));
    return std::make_unique<QtWindowPeer>(window, std::move(widget));
}

QtWindowPeer::QtWindowPeer(Window& /*window*/, std::unique_ptr<WindowWidget> widget)
    : widget_(std::move(widget)) {}

std::unique_ptr<ControlPeer> QtWindowPeer::makePushButton(PushButton& button) {
    auto* widget =
        new EdgedWidget<QPushButton>(qStringFromWindows1252(button.initialText()), widget_.get());
    // Never a default button: Enter presses nothing; Space presses it while it has the focus,
    // which only a click gives it.
    widget->setAutoDefault(false);
    widget->setDefault(false);
    widget->setFocusPolicy(Qt::ClickFocus);
    QObject::connect(widget, &QPushButton::clicked, widget,
                     [&button] { button.notify(Notification::clicked); });
    place(*widget, button);
    return std::make_unique<QtControlPeer>(widget);
}

std::unique_ptr<ControlPeer> QtWindowPeer::makeLabel(Label& label) {
    auto* widget = new QLabel(qStringFromWindows1252(label.initialText()), widget_.get());
    widget->setTextFormat(Qt::PlainText);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Clicks pass through to whatever lies beneath, such as the edge of a field it overlaps.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    place(*widget, label);
    // A text wider than its place runs on to the right instead of being cut: the label keeps
    // its place, and the layout leaves room beside every label.
    widget->ensurePolished();
    widget->resize(std::max(widget->width(), widget->sizeHint().width()), widget->height());
    return std::make_unique<QtControlPeer>(widget);
}

std::unique_ptr<ControlPeer> QtWindowPeer::makeGroupBox(GroupBox& box) {
    auto* widget =
        new EdgedWidget<QGroupBox>(qStringFromWindows1252(box.initialText()), widget_.get());
    // Clicks pass through it to the controls that it frames.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setFocusPolicy(Qt::NoFocus);
    place(*widget, box);
    return std::make_unique<QtControlPeer>(widget);
}

std::unique_ptr<EditFieldPeer> QtWindowPeer::makeEditField(EditField& field) {
    auto* edit = new EdgedWidget<LimitedLineEdit>(field.inputLimit(), widget_.get());
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setText(qStringFromWindows1252(field.initialText()));
    edit->setCursorPosition(0);
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [&field] { field.notify(Notification::changed); });
    edit->setFocusNotifier([&field](Notification code) { field.notify(code); });
    place(*edit, field);
    return std::make_unique<QtEditFieldPeer>(edit);
}

void QtWindowPeer::place(QWidget& widget, const Control& control) const {
    const Rect& rect = control.rect();
    widget.setGeometry(rect.x, rect.y, rect.width, rect.height);
    setControlId(widget, control.id());
    if (!control.accessibleName().empty()) {
        widget.setAccessibleName(qStringFromWindows1252(control.accessibleName()));
    }
    widget.show();
}

void QtWindowPeer::fitFirstSize(std::int32_t width, std::int32_t height) {
    widget_->resize(width + kMargin, height + kMargin);
}

void QtWindowPeer::show() {
    widget_->show();
}

void QtWindowPeer::close() {
    widget_->hide();
}

void QtWindowPeer::detach() {
    widget_->detach();
}

}  // namespace vemol
