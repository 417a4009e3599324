#pragma once

#include <array>
#include <vector>

#include "framework/command_window.h"
#include "framework/edit_field.h"
#include "framework/group_box.h"
#include "framework/label.h"
#include "framework/push_button.h"

namespace vemol::test {

// What the command table or the default processing received.
struct Delivered {
    ControlId id;
    Notification code;
    bool operator==(const Delivered&) const = default;
};

// One control of each kind. Its table binds buttons 1 and 2; button 3, the field 4, the label 5
// and the frame 6 have no entry.
class RecordingWindow : public CommandWindow<RecordingWindow> {
public:
    RecordingWindow() : CommandWindow("recording \xA9") {
        add<PushButton>(ControlId{1}, "one", Rect{10, 10, 60, 24});
        add<PushButton>(ControlId{2}, "two", Rect{80, 10, 60, 24});
        add<PushButton>(ControlId{3}, "three", Rect{150, 10, 60, 24});
        field = &add<EditField>(ControlId{4}, Rect{10, 50, 100, 22}, 9);
        add<Label>(ControlId{5}, "label", Rect{10, 90, 40, 22});
        add<GroupBox>(ControlId{6}, "frame", Rect{240, 5, 100, 80});
    }

    void onOne(CommandMessage& message) { handled.push_back({message.id, message.code}); }
    void onTwo(CommandMessage& message) { handled.push_back({message.id, message.code}); }

    static const std::array<CommandEntry<RecordingWindow>, 2> commandTable;

    std::vector<Delivered> handled;
    std::vector<Delivered> unbound;
    EditField* field = nullptr;

protected:
    void defaultProcessing(CommandMessage& message) override {
        unbound.push_back({message.id, message.code});
    }
};

inline const std::array<CommandEntry<RecordingWindow>, 2> RecordingWindow::commandTable = {{
    {1, &RecordingWindow::onOne},
    {2, &RecordingWindow::onTwo},
}};

}  // namespace vemol::test
