// The main window as it is drawn, at the scales of ordinary and high-density screens: every
// control's edge stands out from the window, and every label shows its text whole.
#include <gtest/gtest.h>

#include <QColor>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <string>

#include "tests/framework/qt/test_window.h"
#include "ui/main_window.h"

namespace vemol {
namespace {

// Contrast ratio as the accessibility guidelines define it; 3:1 is their least for the edges
// of controls.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double kLeastEdgeContrast = 3.0;

class MainWindowAppearance : public testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_TRUE(test::createAndActivate(window)); }

    int scale() const { return GetParam(); }

    // The widget drawn as a screen of this scale shows it, on white where it draws nothing.
    QImage drawn(QWidget& widget) const {
        QImage image(widget.size() * scale(), QImage::Format_RGB32);
        image.setDevicePixelRatio(scale());
        image.fill(Qt::white);
        widget.render(&image);
        return image;
    }

    // The colour at a point of the window, in its own pixels.
    QColor at(const QImage& image, int x, int y) const {
        return image.pixelColor(x * scale(), y * scale());
    }

    // The highest contrast against the window among the points from (x, y) on, steps times.
    double strongest(const QImage& image, QColor window, int x, int y, int dx, int dy,
                     int steps) const {
        double best = 1.0;
        for (int i = 0; i < steps; ++i) {
            best = std::max(best, contrast(at(image, x + i * dx, y + i * dy), window));
        }
        return best;
    }

    template <class T>
    QList<T*> controls() const {
        return qtWidget(window)->findChildren<T*>(Qt::FindDirectChildrenOnly);
    }

    MainWindow window;
};

TEST_P(MainWindowAppearance, EveryControlEdgeStandsOutFromTheWindow) {
    const QImage image = drawn(*qtWidget(window));
    const QColor window = at(image, 10, 340);  // beside every control
    QList<QWidget*> bordered;
    for (QWidget* field : controls<QLineEdit>()) {
        bordered.append(field);
    }
    for (QWidget* button : controls<QPushButton>()) {
        bordered.append(button);
    }
    // A field's or button's edge is its outermost pixel, in the middle of each side.
    for (QWidget* control : bordered) {
        const QRect g = control->geometry();
        const QPoint mid = g.center();
        SCOPED_TRACE("control " + std::to_string(controlId(*control)));
        EXPECT_GE(contrast(at(image, g.left(), mid.y()), window), kLeastEdgeContrast) << "left";
        EXPECT_GE(contrast(at(image, g.right(), mid.y()), window), kLeastEdgeContrast) << "right";
        EXPECT_GE(contrast(at(image, mid.x(), g.top()), window), kLeastEdgeContrast) << "top";
        EXPECT_GE(contrast(at(image, mid.x(), g.bottom()), window), kLeastEdgeContrast) << "bottom";
    }
    // A frame lies a few pixels inside its box, and its top below the caption.
    for (QGroupBox* box : controls<QGroupBox>()) {
        const QRect g = box->geometry();
        const QPoint mid = g.center();
        SCOPED_TRACE("group box " + std::to_string(controlId(*box)));
        EXPECT_GE(strongest(image, window, g.left(), mid.y(), 1, 0, 4), kLeastEdgeContrast);
        EXPECT_GE(strongest(image, window, g.right(), mid.y(), -1, 0, 4), kLeastEdgeContrast);
        EXPECT_GE(strongest(image, window, mid.x(), g.bottom(), 0, -1, 4), kLeastEdgeContrast);
        EXPECT_GE(strongest(image, window, g.right() - 8, g.top(), 0, 1, 30), kLeastEdgeContrast);
    }
}

// A cut text leaves its last glyph in the label's last column of pixels.
TEST_P(MainWindowAppearance, EveryLabelShowsItsTextWhole) {
    for (QLabel* label : controls<QLabel>()) {
        const QImage image = drawn(*label);
        const int lastColumn = image.width() - 1;
        for (int y = 0; y < image.height(); ++y) {
            ASSERT_LT(contrast(image.pixelColor(lastColumn, y), Qt::white), 1.2)
                << "\"" << label->text().toStdString() << "\" is cut at its right edge";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AtScale, MainWindowAppearance, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return "x" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace vemol
