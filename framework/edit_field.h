#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "framework/control.h"

namespace vemol {

// A bordered, left-aligned single-line field. It starts empty, scrolls sideways when its text
// grows wider than it, and refuses typed or pasted characters beyond its input limit.
class EditField : public Control {
public:
    EditField(Window& window, ControlId id, Rect rect, std::size_t inputLimit);

    std::size_t inputLimit() const { return inputLimit_; }

    // Copies at most out.size() - 1 characters and a terminating null into out, as the window
    // system reads a field with a maximum count; returns the characters copied.
    std::size_t getText(std::span<char> out) const;
    // Replaces the whole text; it shows whole, however long.
    void setText(std::string_view text);

protected:
    QWidget* makeWidget(QWidget& parent) override;

private:
    std::string currentText() const;

    std::size_t inputLimit_;
    std::string textBeforeCreation_;
};

}  // namespace vemol
