#include "framework/group_box.h"

#include <QGroupBox>

#include "framework/code_page.h"

namespace vemol {

GroupBox::GroupBox(Window& window, ControlId id, std::string_view text, Rect rect)
    : Control(window, id, text, rect) {}

QWidget* GroupBox::makeWidget(QWidget& parent) {
    auto* box = new QGroupBox(fromCodePage(initialText()), &parent);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

}  // namespace vemol
