#include "framework/window.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <array>
#include <string>
#include <vector>

#include "framework/command_window.h"
#include "framework/edit_field.h"
#include "framework/group_box.h"
#include "framework/label.h"
#include "framework/push_button.h"
#include "tests/framework/qt/test_window.h"
#include "tests/framework/recording_window.h"

namespace vemol {
namespace {

using test::Delivered;
using test::RecordingWindow;

QPushButton* button(const Window& window, ControlId id) {
    for (QPushButton* b : qtWidget(window)->findChildren<QPushButton*>()) {
        if (controlId(*b) == id) {
            return b;
        }
    }
    return nullptr;
}

class CommandTable : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::createAndActivate(window)); }
    RecordingWindow window;
};

TEST_F(CommandTable, RunsTheBoundHandlerOncePerClick) {
    QTest::mouseClick(button(window, 2), Qt::LeftButton);
    QTest::mouseClick(button(window, 1), Qt::LeftButton);
    QTest::mouseClick(button(window, 2), Qt::LeftButton);
    const std::vector<Delivered> expected = {
        {2, Notification::clicked}, {1, Notification::clicked}, {2, Notification::clicked}};
    EXPECT_EQ(window.handled, expected);
    EXPECT_TRUE(window.unbound.empty());
}

TEST_F(CommandTable, AnIdentifierWithoutEntryGoesToDefaultProcessing) {
    QTest::mouseClick(button(window, 3), Qt::LeftButton);
    EXPECT_TRUE(window.handled.empty());
    EXPECT_EQ(window.unbound, (std::vector<Delivered>{{3, Notification::clicked}}));
}

TEST_F(CommandTable, FieldNotificationsFindNoEntry) {
    QWidget* edit = qtWidget(*window.field);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, "7");
    window.field->setText("written");
    QTest::mouseClick(button(window, 3), Qt::LeftButton);  // takes the focus away
    const std::vector<Delivered> expected = {{4, Notification::focusGained},
                                             {4, Notification::changed},
                                             {4, Notification::changed},
                                             {4, Notification::focusLost},
                                             {3, Notification::clicked}};
    EXPECT_EQ(window.unbound, expected);
    EXPECT_TRUE(window.handled.empty());
}

// Answers the close request as told, and notes that it was asked.
class VotingControl : public Control {
public:
    VotingControl(Window& window, ControlId id, bool agrees, std::vector<ControlId>& asked)
        : Control(window, id, "voter", {0, 0, 10, 10}), agrees_(agrees), asked_(asked) {}
    bool canClose() override {
        asked_.push_back(id());
        return agrees_;
    }

protected:
    std::unique_ptr<ControlPeer> makePeer(WindowPeer& /*parent*/) override {
        return std::make_unique<ControlPeer>();
    }

private:
    bool agrees_;
    std::vector<ControlId>& asked_;
};

TEST(CloseRequest, AsksEachControlInTurnAndDestroysTheWindow) {
    std::vector<ControlId> asked;
    Window window("voting");
    for (ControlId id : {5, 6, 7}) {
        window.add<VotingControl>(id, true, asked);
    }
    ASSERT_TRUE(test::createAndActivate(window));
    window.closeRequest();
    EXPECT_EQ(asked, (std::vector<ControlId>{5, 6, 7}));
    EXPECT_FALSE(qtWidget(window)->isVisible());
}

TEST(CloseRequest, ARefusingControlKeepsTheWindow) {
    std::vector<ControlId> asked;
    Window window("voting");
    window.add<VotingControl>(ControlId{5}, true, asked);
    window.add<VotingControl>(ControlId{6}, false, asked);
    window.add<VotingControl>(ControlId{7}, true, asked);
    ASSERT_TRUE(test::createAndActivate(window));
    qtWidget(window)->close();  // the window system's close request
    EXPECT_EQ(asked, (std::vector<ControlId>{5, 6}));
    EXPECT_TRUE(qtWidget(window)->isVisible());
}

TEST(Creation, NothingIsOnTheScreenBeforeTheSecondStep) {
    Window window("two steps");
    Label& label = window.add<Label>(ControlId{1}, "label", Rect{0, 0, 50, 20});
    EXPECT_EQ(qtWidget(window), nullptr);
    EXPECT_EQ(qtWidget(label), nullptr);
    ASSERT_EQ(window.create(), CreationFailure::none);
    ASSERT_NE(qtWidget(label), nullptr);
    EXPECT_EQ(qtWidget(label)->parentWidget(), qtWidget(window));
}

TEST(Creation, ReportsAControlThatCannotBeCreated) {
    Window window("failing control");
    window.add<Label>(ControlId{1}, "made", Rect{0, 0, 50, 20});
    window.add<test::FailingControl>(ControlId{2});
    EXPECT_EQ(window.create(), CreationFailure::control);
}

TEST(Creation, ReportsAWindowThatCannotBeCreated) {
    test::WindowWithoutWidget window;
    window.add<Label>(ControlId{1}, "never made", Rect{0, 0, 50, 20});
    EXPECT_EQ(window.create(), CreationFailure::window);
}

TEST(Creation, TheFirstSizeShowsEveryControlWholeAndResizingMovesNothing) {
    Window window("sized");
    Label& far = window.add<Label>(ControlId{1}, "far", Rect{300, 200, 40, 22});
    ASSERT_TRUE(test::createAndActivate(window));
    QWidget* widget = qtWidget(window);
    EXPECT_TRUE(widget->rect().contains(qtWidget(far)->geometry()));
    widget->resize(100, 80);
    QCoreApplication::processEvents();
    EXPECT_EQ(qtWidget(far)->geometry(), QRect(300, 200, 40, 22));
}

// Neither labels nor group boxes take clicks meant for the field beneath them.
TEST(Creation, ClicksReachTheFieldUnderAFrameOrALabel) {
    Window window("stacked");
    window.add<PushButton>(ControlId{1}, "elsewhere", Rect{10, 10, 60, 24});
    EditField& field = window.add<EditField>(ControlId{5}, Rect{30, 60, 100, 22}, 9);
    // Made later, so they lie above the field.
    window.add<GroupBox>(ControlId{3}, "frame", Rect{0, 40, 200, 100});
    window.add<Label>(ControlId{4}, "label", Rect{10, 60, 40, 22});
    ASSERT_TRUE(test::createAndActivate(window));
    QWidget* widget = qtWidget(window);
    // Through the window system, which finds the widget under the pointer.
    QWindow* screenWindow = widget->windowHandle();
    QTest::mouseClick(screenWindow, Qt::LeftButton, {}, QPoint(35, 70));  // label over field
    EXPECT_TRUE(qtWidget(field)->hasFocus());
    QTest::mouseClick(screenWindow, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_FALSE(qtWidget(field)->hasFocus());
    QTest::mouseClick(screenWindow, Qt::LeftButton, {}, QPoint(100, 70));  // frame over field
    EXPECT_TRUE(qtWidget(field)->hasFocus());
}

}  // namespace
}  // namespace vemol
