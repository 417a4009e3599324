#pragma once

#include <windows.h>

namespace vemol {

// Owns a font handle and deletes it.
class GdiFont {
public:
    GdiFont() = default;
    explicit GdiFont(HFONT font) : font_(font) {}
    ~GdiFont() { reset(); }
    GdiFont(const GdiFont&) = delete;
    GdiFont& operator=(const GdiFont&) = delete;
    GdiFont& operator=(GdiFont&& other) noexcept {
        if (this != &other) {
            reset();
            font_ = other.font_;
            other.font_ = nullptr;
        }
        return *this;
    }

    HFONT get() const { return font_; }

private:
    void reset() {
        if (font_ != nullptr) {
            DeleteObject(font_);
            font_ = nullptr;
        }
    }

    HFONT font_ = nullptr;
};

// The system's message font (the dialog font of the desktop's settings) at dpi.
GdiFont messageFont(UINT dpi);

}  // namespace vemol
