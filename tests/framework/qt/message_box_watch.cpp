#include "tests/framework/qt/message_box_watch.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

namespace vemol::test {
namespace {

QMessageBox* visibleBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

void press(QMessageBox& box, QMessageBox::StandardButton answer) {
    QAbstractButton* button = box.button(answer);
    if (button == nullptr) {
        ADD_FAILURE() << "the box has no button " << answer;
        button = box.escapeButton();
    }
    if (button != nullptr) {
        button->click();
    } else {
        box.reject();
    }
}

}  // namespace

BoxAnswerer::BoxAnswerer(std::vector<QMessageBox::StandardButton> answers)
    : answers_(std::move(answers)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { answerVisibleBox(); });
    timer_.start(10);
}

BoxAnswerer::~BoxAnswerer() {
    timer_.stop();
}

void BoxAnswerer::answerVisibleBox() {
    QMessageBox* box = visibleBox();
    if (box == nullptr) {
        return;
    }
    seen_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
    const std::size_t index = seen_.size() - 1;
    if (index < answers_.size()) {
        press(*box, answers_[index]);
    } else if (QAbstractButton* escape = box->escapeButton()) {
        escape->click();
    } else {
        box->reject();
    }
}

ForgottenBoxWatch::ForgottenBoxWatch() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        QMessageBox* box = visibleBox();
        ticks_ = box != nullptr && box == suspect_ ? ticks_ + 1 : 0;
        suspect_ = box;
        if (box != nullptr && ticks_ >= 10) {
            ADD_FAILURE() << "a message box was left open: " << box->text().toStdString();
            box->reject();
        }
    });
    timer_.start(300);
}

}  // namespace vemol::test
