#pragma once

#include <QGroupBox>
#include <QPaintEvent>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QWidget>
#include <type_traits>

namespace vemol {

// Draws the edge of a control over what the style drew, one pixel wide on each side of rect,
// in a colour at least 3:1 against the window: styles that shade edges close to the window's
// colour leave fields, buttons and frames nearly invisible. The part of rect that clip leaves
// out (a group box's caption) stays as the style drew it.
void paintEdge(QWidget& widget, const QRect& rect, const QRegion& clip);

// A Qt widget with its edge drawn by paintEdge: the whole widget for a field or a button, the
// frame for a group box.
template <class Widget>
class EdgedWidget : public Widget {
public:
    using Widget::Widget;

protected:
    void paintEvent(QPaintEvent* event) override {
        Widget::paintEvent(event);
        if constexpr (std::is_base_of_v<QGroupBox, Widget>) {
            QStyleOptionGroupBox option;
            this->initStyleOption(&option);
            const QStyle& style = *this->style();
            const QRect contents = style.subControlRect(QStyle::CC_GroupBox, &option,
                                                        QStyle::SC_GroupBoxContents, this);
            const QRect caption =
                style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
            // Where the styles draw their frame: just outside the contents.
            const QRect frame = contents.adjusted(-2, -2, 2, 2) & this->rect();
            paintEdge(*this, frame, QRegion(this->rect()).subtracted(caption));
        } else {
            paintEdge(*this, this->rect(), QRegion(this->rect()));
        }
    }
};

}  // namespace vemol
