// The whole program in one process: start-up, the window on the screen, and the close request.
#include "ui/estimator_application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "tests/framework/qt/message_box_watch.h"
#include "tests/ui/window_access.h"

namespace vemol {
namespace {

class Program : public testing::Test {
protected:
    // Runs the program and, once its loop runs, does what the test asks with the main window.
    int runAnd(std::function<void(Window&)> action) {
        QTimer::singleShot(0, [this, action] {
            Window* main = application.mainWindow();
            if (main == nullptr || qtWidget(*main) == nullptr) {
                QCoreApplication::exit(1);  // so that run() cannot hang
                return;
            }
            shown = qtWidget(*main)->isVisible();
            window = qtWidget(*main);
            action(*main);
        });
        return application.run();
    }

    EstimatorApplication application;
    test::BoxAnswerer answerer;
    bool shown = false;
    QPointer<QWidget> window;
};

TEST_F(Program, ShowsItsWindowAndEndsWithZeroWhenCloseIsClicked) {
    EXPECT_EQ(runAnd([](Window& main) { test::click(main, 171); }), 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(application.mainWindow(), nullptr);
    EXPECT_TRUE(answerer.seen().empty());
}

TEST_F(Program, EndsWithZeroWhenTheWindowSystemClosesTheWindow) {
    EXPECT_EQ(runAnd([](Window& main) { qtWidget(main)->close(); }), 0);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(answerer.seen().empty());
}

TEST_F(Program, StartsWithTheFocusOnTheWindowItself) {
    bool windowHasFocus = false;
    EXPECT_EQ(runAnd([&windowHasFocus](Window& main) {
                  windowHasFocus = QTest::qWaitForWindowActive(qtWidget(main)) &&
                                   QApplication::focusWidget() == qtWidget(main);
                  main.closeRequest();
              }),
              0);
    EXPECT_TRUE(windowHasFocus);
}

}  // namespace
}  // namespace vemol
