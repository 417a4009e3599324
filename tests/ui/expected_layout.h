#pragma once

#include <array>

#include "framework/command.h"

namespace vemol::test {

// The main window's 41 controls as they must stand on the screen, in the order they are made,
// read back by the window tests of every backend.
enum class ControlKind { button, label, field, frame };

struct Expected {
    ControlKind kind;
    ControlId id;
    const char* text;  // UTF-8
    int x, y, width, height;
    int limit;
};

// clang-format off
inline constexpr std::array<Expected, 41> kLayout = {{
    {ControlKind::button, 101, "Compute",         340,  90, 100,  24, 0},
    {ControlKind::button, 102, "Print into file", 340, 120, 100,  24, 0},
    {ControlKind::button, 170, "Clear All",       340, 150, 100,  24, 0},
    {ControlKind::button, 171, "Close",           340, 230, 100,  24, 0},
    {ControlKind::button, 172, "Help",            340, 180, 100,  24, 0},
    {ControlKind::label,  103, "Vemol for Windows 1.0 \u00A9 the Vemol authors", 20, 5, 420, 22, 0},
    {ControlKind::label,  104, "S =",              70,  35,  20,  22, 0},
    {ControlKind::label,  105, "R =",             170,  35,  20,  22, 0},
    {ControlKind::label,  106, "1 x",              60,  90,  40,  22, 0},
    {ControlKind::label,  107, "2 x",              60, 115,  40,  22, 0},
    {ControlKind::label,  108, "3 x",              60, 140,  40,  22, 0},
    {ControlKind::label,  109, "4 x",              60, 165,  40,  22, 0},
    {ControlKind::label,  113, "5 x",              60, 190,  40,  22, 0},
    {ControlKind::label,  114, "6 x",              60, 215,  40,  22, 0},
    {ControlKind::label,  115, "7 x",              60, 240,  40,  22, 0},
    {ControlKind::label,  116, "8 x",              60, 265,  40,  22, 0},
    {ControlKind::label,  110, "Captured",         20,  65, 100,  22, 0},
    {ControlKind::label,  111, "N =",              60, 300,  40,  22, 0},
    {ControlKind::label,  112, "SE =",             58, 325,  40,  22, 0},
    {ControlKind::field,  120, "",                100,  35,  60,  22, 9},
    {ControlKind::field,  121, "",                200,  35,  60,  22, 9},
    {ControlKind::field,  122, "",                100,  90,  60,  22, 9},
    {ControlKind::field,  123, "",                100, 115,  60,  22, 9},
    {ControlKind::field,  124, "",                100, 140,  60,  22, 9},
    {ControlKind::field,  125, "",                100, 165,  60,  22, 9},
    {ControlKind::field,  132, "",                100, 190,  60,  22, 9},
    {ControlKind::field,  133, "",                100, 215,  60,  22, 9},
    {ControlKind::field,  134, "",                100, 240,  60,  22, 9},
    {ControlKind::field,  135, "",                100, 265,  60,  22, 9},
    {ControlKind::field,  126, "",                190,  90, 135,  22, 9},
    {ControlKind::field,  127, "",                190, 115, 135,  22, 9},
    {ControlKind::field,  128, "",                190, 140, 135,  22, 9},
    {ControlKind::field,  129, "",                190, 165, 135,  22, 9},
    {ControlKind::field,  136, "",                190, 190, 135,  22, 9},
    {ControlKind::field,  137, "",                190, 215, 135,  22, 9},
    {ControlKind::field,  138, "",                190, 240, 135,  22, 9},
    {ControlKind::field,  139, "",                190, 265, 135,  22, 9},
    {ControlKind::field,  130, "",                 90, 300, 140,  22, 19},
    {ControlKind::field,  131, "",                 90, 325, 140,  22, 19},
    {ControlKind::frame,  150, "Observed",         90,  70,  80, 225, 0},
    {ControlKind::frame,  151, "Estimated",       180,  70, 155, 225, 0},
}};
// clang-format on

}  // namespace vemol::test
