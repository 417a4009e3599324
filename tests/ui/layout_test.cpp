// The main window as it stands on the screen, read back from its real widgets.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>

#include "tests/framework/qt/test_window.h"
#include "tests/ui/expected_layout.h"
#include "tests/ui/window_access.h"
#include "ui/capture_record_instance.h"
#include "ui/main_window.h"

namespace vemol {
namespace {

using test::Expected;
using test::kLayout;
using Kind = test::ControlKind;

// The text a control shows, whatever its kind.
QString shownText(QWidget& widget) {
    if (auto* button = qobject_cast<QPushButton*>(&widget)) {
        return button->text();
    }
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        return label->text();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        return edit->text();
    }
    if (auto* frame = qobject_cast<QGroupBox*>(&widget)) {
        return frame->title();
    }
    return {};
}

bool isKind(Kind kind, QWidget& widget) {
    switch (kind) {
        case Kind::button:
            return qobject_cast<QPushButton*>(&widget) != nullptr;
        case Kind::label:
            return qobject_cast<QLabel*>(&widget) != nullptr;
        case Kind::field:
            return qobject_cast<QLineEdit*>(&widget) != nullptr;
        case Kind::frame:
            return qobject_cast<QGroupBox*>(&widget) != nullptr;
    }
    return false;
}

class MainWindowLayout : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::createAndActivate(window)); }

    // The window's child widgets in the order in which they were made.
    QList<QWidget*> children() const {
        return qtWidget(window)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    }

    MainWindow window;
};

TEST_F(MainWindowLayout, HasTheFortyOneControlsInOrderAtTheirPlaces) {
    const QList<QWidget*> widgets = children();
    ASSERT_EQ(widgets.size(), static_cast<qsizetype>(kLayout.size()));
    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        const Expected& expected = kLayout[i];
        QWidget& widget = *widgets[static_cast<qsizetype>(i)];
        SCOPED_TRACE("control " + std::to_string(i + 1) + ", identifier " +
                     std::to_string(expected.id));
        EXPECT_TRUE(isKind(expected.kind, widget));
        EXPECT_EQ(controlId(widget), expected.id);
        EXPECT_EQ(shownText(widget), QString::fromUtf8(expected.text));
        const QRect place(expected.x, expected.y, expected.width, expected.height);
        if (expected.kind == Kind::label) {
            // A text wider than its place runs on to the right.
            EXPECT_EQ(widget.pos(), place.topLeft());
            EXPECT_EQ(widget.height(), place.height());
            EXPECT_GE(widget.width(), place.width());
        } else {
            EXPECT_EQ(widget.geometry(), place);
        }
        EXPECT_TRUE(widget.isVisible());
        EXPECT_TRUE(widget.isEnabled());
    }
}

TEST_F(MainWindowLayout, ALabelRunsOnOnlyWhereNoFieldOrButtonIs) {
    const QList<QWidget*> widgets = children();
    ASSERT_EQ(widgets.size(), static_cast<qsizetype>(kLayout.size()));
    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        if (kLayout[i].kind != Kind::label) {
            continue;
        }
        const QRect label = widgets[static_cast<qsizetype>(i)]->geometry();
        if (label.width() <= kLayout[i].width) {
            continue;
        }
        const QRect runOn = label.adjusted(kLayout[i].width, 0, 0, 0);
        for (std::size_t j = 0; j < kLayout.size(); ++j) {
            if (kLayout[j].kind == Kind::field || kLayout[j].kind == Kind::button) {
                EXPECT_FALSE(runOn.intersects(widgets[static_cast<qsizetype>(j)]->geometry()))
                    << "label " << kLayout[i].id << " runs into control " << kLayout[j].id;
            }
        }
    }
}

TEST_F(MainWindowLayout, EveryFieldTakesTypingUpToItsLimit) {
    for (const Expected& expected : kLayout) {
        if (expected.kind != Kind::field) {
            continue;
        }
        SCOPED_TRACE("field " + std::to_string(expected.id));
        QLineEdit* edit = test::field(window, expected.id);
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, "12345678901234567890");
        EXPECT_EQ(edit->text(), QString("12345678901234567890").left(expected.limit));
    }
}

TEST_F(MainWindowLayout, TheWindowIsTitledHasNoMenuAndShowsEveryControlWhole) {
    QWidget* widget = qtWidget(window);
    EXPECT_EQ(widget->windowTitle(), "Vemol for Windows 1.0");
    EXPECT_TRUE(widget->findChildren<QMenuBar*>().isEmpty());
    EXPECT_GE(widget->width(), 460);
    EXPECT_GE(widget->height(), 370);
    for (QWidget* child : children()) {
        EXPECT_TRUE(widget->rect().contains(child->geometry())) << controlId(*child);
    }
}

TEST_F(MainWindowLayout, ResizingMovesNothing) {
    std::map<ControlId, QRect> before;
    for (QWidget* child : children()) {
        before[controlId(*child)] = child->geometry();
    }
    for (const QSize size : {QSize(200, 150), QSize(900, 700)}) {
        qtWidget(window)->resize(size);
        QCoreApplication::processEvents();
        for (QWidget* child : children()) {
            EXPECT_EQ(child->geometry(), before[controlId(*child)]) << controlId(*child);
        }
    }
}

TEST_F(MainWindowLayout, TypingIntoTheFieldsRunsNoCommand) {
    for (const Expected& expected : kLayout) {
        if (expected.kind == Kind::field) {
            test::enter(window, expected.id, "7");
        }
    }
    EXPECT_EQ(captureRecord(), CaptureRecord{});
    EXPECT_EQ(test::field(window, 126)->text(), "7");
}

// What assistive technology hears: each field named after its label, each button its caption.
TEST_F(MainWindowLayout, FieldsAndButtonsHaveAccessibleNames) {
    std::map<ControlId, QString> expectedNames = {
        {120, "S"},         {121, "R"},       {130, "N"},
        {131, "SE"},        {101, "Compute"}, {102, "Print into file"},
        {170, "Clear All"}, {171, "Close"},   {172, "Help"}};
    const std::array<ControlId, 8> observedIds = {122, 123, 124, 125, 132, 133, 134, 135};
    const std::array<ControlId, 8> estimateIds = {126, 127, 128, 129, 136, 137, 138, 139};
    for (int k = 1; k <= 8; ++k) {
        expectedNames[observedIds[k - 1]] = QString("Captured %1 x, observed").arg(k);
        expectedNames[estimateIds[k - 1]] = QString("Captured %1 x, estimated").arg(k);
    }

    QAccessibleInterface* windowAccess = QAccessible::queryAccessibleInterface(qtWidget(window));
    ASSERT_NE(windowAccess, nullptr);
    std::map<ControlId, QString> heard;
    for (int i = 0; i < windowAccess->childCount(); ++i) {
        QAccessibleInterface* child = windowAccess->child(i);
        ASSERT_NE(child, nullptr);
        const QAccessible::Role role = child->role();
        if (role == QAccessible::EditableText || role == QAccessible::PushButton) {
            heard[controlId(*qobject_cast<QWidget*>(child->object()))] =
                child->text(QAccessible::Name);
        }
    }
    EXPECT_EQ(heard, expectedNames);
}

// The points where the shell scripts click, from their one shell file, and what each must hit.
TEST_F(MainWindowLayout, ClickPointsHitTheirControls) {
    const std::map<std::string, std::optional<ControlId>> expected = {
        {"compute_button", 101},  {"print_button", 102},
        {"clear_button", 170},    {"help_button", 172},
        {"close_button", 171},    {"s_field", 120},
        {"r_field", 121},         {"observed_field1", 122},
        {"observed_field2", 123}, {"observed_field3", 124},
        {"observed_field4", 125}, {"observed_field5", 132},
        {"observed_field6", 133}, {"observed_field7", 134},
        {"observed_field8", 135}, {"blank_area", std::nullopt}};
    std::ifstream file(VEMOL_CLICK_POINTS);
    ASSERT_TRUE(file) << "cannot open " << VEMOL_CLICK_POINTS;
    const std::regex point(R"(^(\w+)=\((\d+) (\d+)\)$)");
    std::map<std::string, std::optional<ControlId>> hit;
    for (std::string line; std::getline(file, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, point)) {
            EXPECT_TRUE(line.empty() || line.front() == '#') << "not a point: " << line;
            continue;
        }
        const QWidget* target = qtWidget(window)->childAt(std::stoi(match[2]), std::stoi(match[3]));
        hit[match[1]] = target != nullptr ? std::optional(controlId(*target)) : std::nullopt;
    }
    EXPECT_EQ(hit, expected);
}

}  // namespace
}  // namespace vemol
