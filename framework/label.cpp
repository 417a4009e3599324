#include "framework/label.h"

#include <QLabel>

#include "framework/code_page.h"

namespace vemol {

Label::Label(Window& window, ControlId id, std::string_view text, Rect rect)
    : Control(window, id, text, rect) {}

QWidget* Label::makeWidget(QWidget& parent) {
    auto* label = new QLabel(fromCodePage(initialText()), &parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Clicks pass through to whatever lies beneath, such as the edge of a field it overlaps.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace vemol
