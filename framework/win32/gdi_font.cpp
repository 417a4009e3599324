#include "framework/win32/gdi_font.h"

namespace vemol {

GdiFont messageFont(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) {
        return GdiFont(CreateFontIndirectW(&metrics.lfMessageFont));
    }
    // Without the per-monitor call: the settings at 96 dpi, scaled.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        metrics.lfMessageFont.lfHeight =
            MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
        return GdiFont(CreateFontIndirectW(&metrics.lfMessageFont));
    }
    return GdiFont();
}

}  // namespace vemol
