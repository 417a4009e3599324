#include "framework/push_button.h"

#include <QPushButton>

#include "framework/code_page.h"

namespace vemol {

PushButton::PushButton(Window& window, ControlId id, std::string_view text, Rect rect)
    : Control(window, id, text, rect) {}

QWidget* PushButton::makeWidget(QWidget& parent) {
    auto* button = new QPushButton(fromCodePage(initialText()), &parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::ClickFocus);
    QObject::connect(button, &QPushButton::clicked, button,
                     [this] { notify(Notification::clicked); });
    return button;
}

}  // namespace vemol
