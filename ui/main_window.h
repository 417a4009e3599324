#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/command_window.h"
#include "framework/edit_field.h"

namespace vemol {

inline constexpr std::string_view kProgramTitle = "Vemol for Windows 1.0";

// The five buttons, as both the layout and the command table name them.
inline constexpr ControlId kComputeButton = 101;
inline constexpr ControlId kPrintIntoFileButton = 102;
inline constexpr ControlId kClearAllButton = 170;
inline constexpr ControlId kCloseButton = 171;
inline constexpr ControlId kHelpButton = 172;

// The program's one window: a fixed form of 41 controls and the five commands of its buttons.
class MainWindow : public CommandWindow<MainWindow> {
public:
    MainWindow();

    void onCompute(CommandMessage& message);
    void onPrintIntoFile(CommandMessage& message);
    void onClearAll(CommandMessage& message);
    void onHelp(CommandMessage& message);
    void onClose(CommandMessage& message);

private:
    friend class CommandWindow<MainWindow>;
    using FieldReference = EditField* MainWindow::*;

    enum class Kind : std::uint8_t { pushButton, label, editField, groupBox };
    struct Row {
        Kind kind;
        ControlId id;
        std::string_view text;  // a button's, label's or group box's text
        FieldReference field;   // the reference an edit field sets
        Rect rect;
        std::uint8_t inputLimit;          // of an edit field
        std::string_view accessibleName;  // of an edit field, after its label
    };

    static const std::array<Row, 41> layout;
    static const std::array<CommandEntry<MainWindow>, 5> commandTable;
    static const std::array<FieldReference, 20> declaredFields;
    static const std::array<FieldReference, 8> observedFields;
    static const std::array<FieldReference, 8> estimateFields;

    // The edit fields, declared in the order of their identifiers 120 to 139. Not owned.
    EditField* sEdit = nullptr;
    EditField* rEdit = nullptr;
    EditField* observedEdit1 = nullptr;
    EditField* observedEdit2 = nullptr;
    EditField* observedEdit3 = nullptr;
    EditField* observedEdit4 = nullptr;
    EditField* estimateEdit1 = nullptr;
    EditField* estimateEdit2 = nullptr;
    EditField* estimateEdit3 = nullptr;
    EditField* estimateEdit4 = nullptr;
    EditField* nEdit = nullptr;
    EditField* seEdit = nullptr;
    EditField* observedEdit5 = nullptr;
    EditField* observedEdit6 = nullptr;
    EditField* observedEdit7 = nullptr;
    EditField* observedEdit8 = nullptr;
    EditField* estimateEdit5 = nullptr;
    EditField* estimateEdit6 = nullptr;
    EditField* estimateEdit7 = nullptr;
    EditField* estimateEdit8 = nullptr;
};

}  // namespace vemol
