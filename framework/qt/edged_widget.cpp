#include "framework/qt/edged_widget.h"

#include <QColor>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace vemol {
namespace {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(const QColor& color) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor blend(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](double a, double b) { return a + (b - a) * share; };
    return QColor::fromRgbF(static_cast<float>(mix(from.redF(), to.redF())),
                            static_cast<float>(mix(from.greenF(), to.greenF())),
                            static_cast<float>(mix(from.blueF(), to.blueF())));
}

// A focused control keeps the style's focus colour where that stands out enough. Otherwise the
// window's colour is taken toward the text's until the edge stands out at 3:1, with some room
// for rounding: mid-grey on a white window, light grey on a dark one.
QColor edgeColor(const QWidget& widget) {
    constexpr double kWanted = 3.5;
    const QPalette& palette = widget.palette();
    const QColor window = palette.color(QPalette::Base);
    const QColor focus = palette.color(QPalette::Highlight);
    if (widget.hasFocus() && contrast(focus, window) >= kWanted) {
        return focus;
    }
    const QColor text = palette.color(QPalette::Text);
    for (double share = 0.5; share < 1.0; share += 0.05) {
        const QColor edge = blend(window, text, share);
        if (contrast(edge, window) >= kWanted) {
            return edge;
        }
    }
    return text;
}

}  // namespace

void paintEdge(QWidget& widget, const QRect& rect, const QRegion& clip) {
    QPainter painter(&widget);
    painter.setClipRegion(clip);
    const QColor color = edgeColor(widget);
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, color);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, color);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), color);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), color);
}

}  // namespace vemol
