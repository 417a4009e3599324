#include "framework/application.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "framework/label.h"
#include "framework/push_button.h"
#include "tests/framework/qt/message_box_watch.h"
#include "tests/framework/qt/test_window.h"

namespace vemol {
namespace {

using MakeWindow = std::function<std::unique_ptr<Window>()>;

class TestApplication : public Application {
public:
    explicit TestApplication(MakeWindow make) : make_(std::move(make)) {}

protected:
    void createMainWindow() override { setMainWindow(make_()); }

private:
    MakeWindow make_;
};

// A label that remembers its widget, to show that a discarded window takes it along.
class RememberedLabel : public Label {
public:
    RememberedLabel(Window& window, ControlId id, QPointer<QWidget>& made)
        : Label(window, id, "made", {0, 0, 40, 20}), made_(made) {}

protected:
    std::unique_ptr<ControlPeer> makePeer(WindowPeer& parent) override {
        std::unique_ptr<ControlPeer> peer = Label::makePeer(parent);
        made_ = qtWidget(*peer);
        return peer;
    }

private:
    QPointer<QWidget>& made_;
};

class WindowThatRunsShortOfMemory : public Window {
public:
    WindowThatRunsShortOfMemory() : Window("short of memory") { throw std::bad_alloc(); }
};

std::unique_ptr<Window> goodWindow() {
    auto window = std::make_unique<Window>("good");
    window->add<PushButton>(ControlId{1}, "button", Rect{10, 10, 80, 24});
    return window;
}

QString failureText(int number) {
    return QString("Error code = %1. Continue?").arg(number);
}

struct FailingStart {
    const char* name;
    MakeWindow make;
    StartupError error;
};

// The case's name, for GoogleTest's output and the test names.
void PrintTo(const FailingStart& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<FailingStart>& failingStarts() {
    static const std::vector<FailingStart> starts = {
        {"memory", [] { return std::make_unique<WindowThatRunsShortOfMemory>(); },
         StartupError::outOfMemory},
        {"window", [] { return std::make_unique<test::WindowWithoutWidget>(); },
         StartupError::windowCreation},
        {"control",
         [] {
             auto window = goodWindow();
             window->add<test::FailingControl>(ControlId{2});
             return window;
         },
         StartupError::controlCreation},
    };
    return starts;
}

class StartupFailure : public testing::TestWithParam<FailingStart> {
protected:
    static int number() { return static_cast<int>(GetParam().error); }
};

void expectFailureBox(const test::SeenBox& box, int number) {
    EXPECT_EQ(box.title, "Application Error");
    EXPECT_EQ(box.text, failureText(number));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
}

TEST_P(StartupFailure, NoEndsAtOnceWithTheNumber) {
    TestApplication application(GetParam().make);
    test::BoxAnswerer answerer({QMessageBox::No});
    EXPECT_EQ(application.run(), number());
    ASSERT_EQ(answerer.seen().size(), 1u);
    expectFailureBox(answerer.seen()[0], number());
    EXPECT_EQ(application.mainWindow(), nullptr);
}

TEST_P(StartupFailure, YesReportsThatThereIsNoMainWindowThenEndsWithZero) {
    TestApplication application(GetParam().make);
    test::BoxAnswerer answerer({QMessageBox::Yes, QMessageBox::Yes});
    EXPECT_EQ(application.run(), 0);
    ASSERT_EQ(answerer.seen().size(), 2u);
    expectFailureBox(answerer.seen()[0], number());
    expectFailureBox(answerer.seen()[1], -5);
}

TEST_P(StartupFailure, NoToTheSecondBoxEndsWithMinusFive) {
    TestApplication application(GetParam().make);
    test::BoxAnswerer answerer({QMessageBox::Yes, QMessageBox::No});
    EXPECT_EQ(application.run(), -5);
    EXPECT_EQ(answerer.seen().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Paths, StartupFailure, testing::ValuesIn(failingStarts()),
                         testing::PrintToStringParamName());

TEST(StartupFailureDiscards, TheWindowWithWhatWasCreatedOfIt) {
    QPointer<QWidget> made;
    TestApplication application([&made] {
        auto window = std::make_unique<Window>("half made");
        window->add<RememberedLabel>(ControlId{1}, made);
        window->add<test::FailingControl>(ControlId{2});
        return window;
    });
    test::BoxAnswerer answerer({QMessageBox::No});
    EXPECT_EQ(application.run(), -4);
    EXPECT_TRUE(made.isNull());
}

TEST(NoMainWindow, IsReportedAlone) {
    TestApplication application([] { return std::unique_ptr<Window>(); });
    test::BoxAnswerer answerer({QMessageBox::No});
    EXPECT_EQ(application.run(), -5);
    ASSERT_EQ(answerer.seen().size(), 1u);
    expectFailureBox(answerer.seen()[0], -5);
}

class Running : public testing::Test {
protected:
    // Runs the application and, once the loop runs, does what the test asks.
    int runAnd(std::function<void(Window&)> action) {
        QTimer::singleShot(0, [this, action] {
            shown = application.mainWindow() != nullptr &&
                    qtWidget(*application.mainWindow())->isVisible();
            if (shown) {
                window = qtWidget(*application.mainWindow());
                action(*application.mainWindow());
            }
        });
        return application.run();
    }

    TestApplication application{goodWindow};
    test::BoxAnswerer answerer;
    bool shown = false;
    QPointer<QWidget> window;
};

TEST_F(Running, TheCloseRequestEndsTheLoopWithZero) {
    EXPECT_EQ(runAnd([](Window& main) { main.closeRequest(); }), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(application.mainWindow(), nullptr);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(answerer.seen().empty());
}

TEST_F(Running, TheWindowSystemsCloseRequestEndsTheLoopWithZero) {
    EXPECT_EQ(runAnd([](Window& main) { qtWidget(main)->close(); }), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(application.mainWindow(), nullptr);
    EXPECT_TRUE(answerer.seen().empty());
}

}  // namespace
}  // namespace vemol
