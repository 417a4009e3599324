#pragma once

#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <vector>

namespace vemol::test {

// What a message box showed.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Answers the message boxes that come up while it lives, in turn, with the given buttons, and
// records each. A box beyond the answers is closed with its escape button and recorded too.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::vector<QMessageBox::StandardButton> answers = {});
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    const std::vector<SeenBox>& seen() const { return seen_; }

private:
    void answerVisibleBox();

    std::vector<QMessageBox::StandardButton> answers_;
    std::vector<SeenBox> seen_;
    QTimer timer_;
};

// A test that forgets to answer a box would block for ever: this closes any box left open for
// seconds and fails the test that was running.
class ForgottenBoxWatch {
public:
    ForgottenBoxWatch();

private:
    QTimer timer_;
    QMessageBox* suspect_ = nullptr;
    int ticks_ = 0;
};

}  // namespace vemol::test
