#pragma once

#include <QPointer>
#include <QWidget>

namespace vemol {

// What every Qt peer of a control holds: its widget, owned by the window's widget. The pointer
// turns null once the widget is gone.
class QtWidgetHolder {
public:
    explicit QtWidgetHolder(QWidget* widget) : widget_(widget) {}

    QWidget* widget() const { return widget_; }

private:
    QPointer<QWidget> widget_;
};

}  // namespace vemol
