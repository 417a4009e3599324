#include "framework/edit_field.h"

#include <algorithm>

#include "framework/code_page.h"
#include "framework/limited_line_edit.h"

namespace vemol {

EditField::EditField(Window& window, ControlId id, Rect rect, std::size_t inputLimit)
    : Control(window, id, {}, rect), inputLimit_(inputLimit) {}

std::size_t EditField::getText(std::span<char> out) const {
    if (out.empty()) {
        return 0;
    }
    const std::string text = currentText();
    const std::size_t copied = std::min(text.size(), out.size() - 1);
    std::copy_n(text.data(), copied, out.data());
    out[copied] = '\0';
    return copied;
}

void EditField::setText(std::string_view text) {
    auto* edit = qobject_cast<QLineEdit*>(widget());
    if (edit == nullptr) {
        textBeforeCreation_ = text;
        return;
    }
    edit->setText(fromCodePage(text));
    // Like the window system, show a written text from its start.
    edit->setCursorPosition(0);
}

std::string EditField::currentText() const {
    const auto* edit = qobject_cast<const QLineEdit*>(widget());
    return edit == nullptr ? textBeforeCreation_ : toCodePage(edit->text());
}

QWidget* EditField::makeWidget(QWidget& parent) {
    auto* edit = new LimitedLineEdit(inputLimit_, &parent);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setText(fromCodePage(textBeforeCreation_));
    edit->setCursorPosition(0);
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [this] { notify(Notification::changed); });
    edit->setFocusNotifier([this](Notification code) { notify(code); });
    return edit;
}

}  // namespace vemol
