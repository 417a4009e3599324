#include "framework/qt/qt_edit_field_peer.h"

#include "framework/qt/qstring_windows1252.h"

namespace vemol {

std::string QtEditFieldPeer::text() const {
    const LimitedLineEdit* field = edit();
    return field == nullptr ? std::string() : windows1252FromQString(field->text());
}

void QtEditFieldPeer::setText(std::string_view text) {
    LimitedLineEdit* field = edit();
    if (field == nullptr) {
        return;
    }
    field->setText(qStringFromWindows1252(text));
    // Like the window system, show a written text from its start.
    field->setCursorPosition(0);
}

LimitedLineEdit* QtEditFieldPeer::edit() const {
    return static_cast<LimitedLineEdit*>(widget());
}

}  // namespace vemol
