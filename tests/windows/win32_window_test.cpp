// The Win32 backend: the controls as the window system's own child windows, at their places
// scaled to the DPI, with the input limit and the message font, and their notifications
// delivered by identifier to the window's command table.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/command_window.h"
#include "framework/edit_field.h"
#include "framework/group_box.h"
#include "framework/label.h"
#include "framework/push_button.h"
#include "framework/win32/win32_window_peer.h"
#include "tests/framework/recording_window.h"

namespace vemol {
namespace {

using test::Delivered;
using test::RecordingWindow;

class Win32Window : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(window.create(), CreationFailure::none);
        handle = dynamic_cast<Win32WindowPeer&>(*window.peer()).handle();
        ASSERT_NE(handle, nullptr);
        dpi = GetDpiForWindow(handle);
    }

    HWND child(ControlId id) const { return GetDlgItem(handle, id); }
    std::wstring className(ControlId id) const {
        std::array<wchar_t, 64> name{};
        GetClassNameW(child(id), name.data(), static_cast<int>(name.size()));
        return name.data();
    }
    std::wstring text(ControlId id) const {
        std::array<wchar_t, 64> buffer{};
        GetWindowTextW(child(id), buffer.data(), static_cast<int>(buffer.size()));
        return buffer.data();
    }
    LONG_PTR style(ControlId id) const { return GetWindowLongPtrW(child(id), GWL_STYLE); }
    int scaled(int value) const { return MulDiv(value, static_cast<int>(dpi), 96); }

    RecordingWindow window;
    HWND handle = nullptr;
    UINT dpi = 96;
};

TEST_F(Win32Window, EachControlIsAChildOfItsClassWithItsIdentifierAndText) {
    EXPECT_EQ(className(1), L"Button");
    EXPECT_EQ((style(1) & BS_TYPEMASK), BS_PUSHBUTTON);
    EXPECT_EQ(className(5), L"Static");
    EXPECT_EQ(className(4), L"Edit");
    // The edit control draws the border that WS_BORDER asks for itself and clears the style.
    EXPECT_EQ((style(4) & ES_AUTOHSCROLL), ES_AUTOHSCROLL);
    EXPECT_EQ(className(6), L"Button");
    EXPECT_EQ((style(6) & BS_TYPEMASK), BS_GROUPBOX);
    EXPECT_EQ(text(1), L"one");
    EXPECT_EQ(text(6), L"frame");
    std::array<wchar_t, 32> title{};
    GetWindowTextW(handle, title.data(), static_cast<int>(title.size()));
    EXPECT_EQ(std::wstring(title.data()), L"recording \u00A9");
}

TEST_F(Win32Window, ControlsStandAtTheirPlacesScaledToTheDpi) {
    RECT rect{};
    GetWindowRect(child(4), &rect);
    MapWindowPoints(HWND_DESKTOP, handle, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, scaled(10));
    EXPECT_EQ(rect.top, scaled(50));
    EXPECT_EQ(rect.right - rect.left, scaled(100));
    EXPECT_EQ(rect.bottom - rect.top, scaled(22));
    RECT client{};
    GetClientRect(handle, &client);
    EXPECT_GE(client.right, scaled(340));
    EXPECT_GE(client.bottom, scaled(112));
}

TEST_F(Win32Window, ControlsDrawInTheSystemsMessageFont) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(
        SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi));
    for (ControlId id : {1, 4, 5, 6}) {
        auto* font = reinterpret_cast<HFONT>(SendMessageW(child(id), WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr) << id;
        LOGFONTW used{};
        GetObjectW(font, sizeof(used), &used);
        EXPECT_EQ(std::wstring(used.lfFaceName), std::wstring(metrics.lfMessageFont.lfFaceName));
        EXPECT_EQ(used.lfHeight, metrics.lfMessageFont.lfHeight);
    }
}

TEST_F(Win32Window, TheLimitBindsTypingNotWhatTheProgramWrites) {
    EXPECT_EQ(SendMessageW(child(4), EM_GETLIMITTEXT, 0, 0), 9);
    window.field->setText("1234567890abc");
    EXPECT_EQ(text(4), L"1234567890abc");
    SendMessageW(child(4), EM_SETSEL, 13, 13);
    SendMessageW(child(4), WM_CHAR, L'x', 0);
    EXPECT_EQ(text(4), L"1234567890abc");
    window.field->setText("12345678");
    SendMessageW(child(4), EM_SETSEL, 8, 8);
    SendMessageW(child(4), WM_CHAR, L'x', 0);
    SendMessageW(child(4), WM_CHAR, L'y', 0);
    EXPECT_EQ(text(4), L"12345678x");
}

TEST_F(Win32Window, TextsCrossAsWindows1252) {
    window.field->setText("\xE9\x80 1");
    EXPECT_EQ(text(4), L"\u00E9\u20AC 1");
    SetWindowTextW(child(4), L"\u00FF\u4E2D");
    std::array<char, 10> read{};
    EXPECT_EQ(window.field->getText(read), 2u);
    EXPECT_EQ(std::string(read.data()), "\xFF?");
}

TEST_F(Win32Window, NotificationsReachTheCommandTableByIdentifier) {
    SendMessageW(child(2), BM_CLICK, 0, 0);
    SendMessageW(child(3), BM_CLICK, 0, 0);
    SendMessageW(child(1), BM_CLICK, 0, 0);
    window.field->setText("7");
    EXPECT_EQ(window.handled,
              (std::vector<Delivered>{{2, Notification::clicked}, {1, Notification::clicked}}));
    EXPECT_EQ(window.unbound,
              (std::vector<Delivered>{{3, Notification::clicked}, {4, Notification::changed}}));
}

TEST_F(Win32Window, FocusChangesOfAFieldAreNotified) {
    window.show();
    SetFocus(child(4));
    SetFocus(handle);
    const std::vector<Delivered> focus = {{4, Notification::focusGained},
                                          {4, Notification::focusLost}};
    EXPECT_EQ(window.unbound, focus);
}

// Delivered as the message loop delivers a key press to the control that has the focus.
void press(HWND control, WPARAM key, wchar_t character) {
    SendMessageW(control, WM_KEYDOWN, key, 0);
    if (character != 0) {
        SendMessageW(control, WM_CHAR, character, 0);
    }
    SendMessageW(control, WM_KEYUP, key, 0);
}

TEST_F(Win32Window, NoKeyMovesTheFocusOrPressesAButtonButSpacePressesTheFocusedOne) {
    window.show();
    SetFocus(child(4));
    press(child(4), VK_TAB, L'\t');
    press(child(4), VK_RETURN, L'\r');
    EXPECT_EQ(GetFocus(), child(4));
    EXPECT_EQ(text(4), L"");
    SetFocus(child(1));
    press(child(1), VK_RETURN, L'\r');
    press(child(1), VK_TAB, L'\t');
    EXPECT_EQ(GetFocus(), child(1));
    EXPECT_TRUE(window.handled.empty());
    press(child(1), VK_SPACE, L' ');
    EXPECT_EQ(window.handled, (std::vector<Delivered>{{1, Notification::clicked}}));
}

TEST_F(Win32Window, AnActivatedWindowHasTheFocusItselfNotTheLastControl) {
    window.show();
    SetFocus(child(4));
    SendMessageW(handle, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), handle);
}

TEST_F(Win32Window, TheCloseRequestOfTheWindowSystemDestroysTheWindow) {
    window.show();
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(handle));
}

class OneWindowApplication : public Application {
protected:
    void createMainWindow() override { setMainWindow(std::make_unique<RecordingWindow>()); }
};

// This thread's top-level window of the program's class, or none. Other tests run at the same
// time on the same desktop, so a search of the whole desktop may find their windows.
HWND windowOfThisThread() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            std::array<wchar_t, 32> name{};
            GetClassNameW(window, name.data(), static_cast<int>(name.size()));
            if (std::wstring(name.data()) == L"VemolWindow") {
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST(Win32Application, TheCloseRequestEndsTheLoopWithZero) {
    OneWindowApplication application;
    // Once the loop runs, the window system asks the window to close.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        PostMessageW(windowOfThisThread(), WM_CLOSE, 0, 0);
    });
    ASSERT_NE(timer, 0u);
    EXPECT_EQ(application.run(), 0);
    EXPECT_EQ(application.mainWindow(), nullptr);
    EXPECT_EQ(windowOfThisThread(), nullptr);
}

}  // namespace
}  // namespace vemol
