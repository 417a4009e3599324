#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <cstddef>
#include <functional>

#include "framework/command.h"

namespace vemol {

// A single-line field whose input limit binds only what the user types or pastes: a character
// that would take the text beyond the limit is refused, even when the program wrote a longer
// text. setText shows any text whole. (QLineEdit's maxLength would also cut setText.)
class LimitedLineEdit : public QLineEdit {
public:
    LimitedLineEdit(std::size_t inputLimit, QWidget* parent);

    std::size_t inputLimit() const { return inputLimit_; }
    // Told when the field gains or loses the keyboard focus.
    void setFocusNotifier(std::function<void(Notification)> notifier);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // How many characters the user may still put in place of the selection; negative when the
    // program wrote more than the limit.
    qsizetype room() const;
    void pasteLimited(QClipboard::Mode mode);

    std::size_t inputLimit_;
    std::function<void(Notification)> focusNotifier_;
};

}  // namespace vemol
