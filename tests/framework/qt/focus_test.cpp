// The keyboard rules: the window itself has the focus after every activation that no click into
// a control made, no key moves the focus between controls or presses a button, a click focuses
// (also the click that activates the window), Space presses a focused button.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "framework/edit_field.h"
#include "framework/push_button.h"
#include "framework/window.h"
#include "tests/framework/qt/test_window.h"

namespace vemol {
namespace {

class ClickCounter : public Window {
public:
    ClickCounter() : Window("focus") {
        first = &add<PushButton>(ControlId{1}, "first", Rect{10, 10, 80, 24});
        second = &add<PushButton>(ControlId{2}, "second", Rect{100, 10, 80, 24});
        one = &add<EditField>(ControlId{3}, Rect{10, 50, 80, 22}, 9);
        two = &add<EditField>(ControlId{4}, Rect{100, 50, 80, 22}, 9);
    }
    std::vector<ControlId> clicks;
    PushButton* first;
    PushButton* second;
    EditField* one;
    EditField* two;

protected:
    void defaultProcessing(CommandMessage& message) override {
        if (message.code == Notification::clicked) {
            clicks.push_back(message.id);
        }
    }
};

class Focus : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::createAndActivate(window)); }

    // Through the window system, as a real key press arrives: to whatever has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(qtWidget(window)->windowHandle(), key, modifiers);
    }
    void typeKeys(const char* keys) {
        for (const char* key = keys; *key != '\0'; ++key) {
            QTest::keyClick(qtWidget(window)->windowHandle(), *key);
        }
    }
    void pressEveryMovingKey() {
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,
                            Qt::Key_Down, Qt::Key_Return, Qt::Key_Enter}) {
            press(key);
        }
        press(Qt::Key_Tab, Qt::ShiftModifier);
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // Another window takes the activation, as when the user turns to another program.
    void activateAnother() {
        other.setFocusPolicy(Qt::StrongFocus);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    void activate() {
        qtWidget(window)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(qtWidget(window)));
    }

    ClickCounter window;
    QWidget other;
};

TEST_F(Focus, TheWindowItselfHasTheFocusAtStart) {
    EXPECT_EQ(focused(), qtWidget(window));
}

TEST_F(Focus, KeysTypedBeforeAnyClickGoNowhere) {
    typeKeys("12 ");
    pressEveryMovingKey();
    EXPECT_EQ(focused(), qtWidget(window));
    EXPECT_TRUE(test::widgetOf<QLineEdit>(*window.one)->text().isEmpty());
    EXPECT_TRUE(test::widgetOf<QLineEdit>(*window.two)->text().isEmpty());
    EXPECT_TRUE(window.clicks.empty());
}

TEST_F(Focus, NoKeyMovesTheFocusAwayFromAField) {
    QTest::mouseClick(qtWidget(*window.one), Qt::LeftButton);
    ASSERT_EQ(focused(), qtWidget(*window.one));
    pressEveryMovingKey();
    EXPECT_EQ(focused(), qtWidget(*window.one));
    EXPECT_TRUE(window.clicks.empty());
}

TEST_F(Focus, NoKeyMovesTheFocusAwayFromAButtonOrPressesIt) {
    QTest::mouseClick(qtWidget(*window.first), Qt::LeftButton);
    ASSERT_EQ(focused(), qtWidget(*window.first));
    window.clicks.clear();
    pressEveryMovingKey();
    EXPECT_EQ(focused(), qtWidget(*window.first));
    EXPECT_TRUE(window.clicks.empty());
}

TEST_F(Focus, SpacePressesTheFocusedButton) {
    QTest::mouseClick(qtWidget(*window.second), Qt::LeftButton);
    window.clicks.clear();
    press(Qt::Key_Space);
    EXPECT_EQ(window.clicks, std::vector<ControlId>{2});
}

TEST_F(Focus, AClickGivesTheFocus) {
    QTest::mouseClick(qtWidget(*window.two), Qt::LeftButton);
    EXPECT_EQ(focused(), qtWidget(*window.two));
    QTest::mouseClick(qtWidget(*window.second), Qt::LeftButton);
    EXPECT_EQ(focused(), qtWidget(*window.second));
    QTest::mouseClick(qtWidget(*window.one), Qt::LeftButton);
    EXPECT_EQ(focused(), qtWidget(*window.one));
}

TEST_F(Focus, ReactivationGivesTheFocusToTheWindowNotToTheLastControl) {
    QTest::mouseClick(qtWidget(*window.one), Qt::LeftButton);
    ASSERT_EQ(focused(), qtWidget(*window.one));
    activateAnother();
    activate();
    EXPECT_EQ(focused(), qtWidget(window));
    typeKeys("5");
    EXPECT_TRUE(test::widgetOf<QLineEdit>(*window.one)->text().isEmpty());
}

// The click that activates a window may reach it before or after the window system tells of
// the activation; either way the field clicked into keeps the focus and takes what is typed.
TEST_F(Focus, AClickThatActivatesTheWindowFocusesTheFieldInEitherOrder) {
    activateAnother();
    QTest::mouseClick(qtWidget(*window.one), Qt::LeftButton);
    activate();
    EXPECT_EQ(focused(), qtWidget(*window.one)) << "click reported before the activation";
    typeKeys("5");
    EXPECT_EQ(test::widgetOf<QLineEdit>(*window.one)->text(), "5");

    activateAnother();
    activate();
    QTest::mouseClick(qtWidget(*window.two), Qt::LeftButton);
    EXPECT_EQ(focused(), qtWidget(*window.two)) << "click reported after the activation";
    typeKeys("6");
    EXPECT_EQ(test::widgetOf<QLineEdit>(*window.two)->text(), "6");
}

}  // namespace
}  // namespace vemol
