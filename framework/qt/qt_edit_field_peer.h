#pragma once

#include "framework/edit_field_peer.h"
#include "framework/qt/limited_line_edit.h"
#include "framework/qt/qt_widget_holder.h"

namespace vemol {

// An edit field on Qt: a LimitedLineEdit, its texts converted at this edge.
class QtEditFieldPeer final : public EditFieldPeer, public QtWidgetHolder {
public:
    explicit QtEditFieldPeer(LimitedLineEdit* edit) : QtWidgetHolder(edit) {}

    std::string text() const override;
    void setText(std::string_view text) override;

private:
    LimitedLineEdit* edit() const;
};

}  // namespace vemol
