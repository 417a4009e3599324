#include "framework/message_box.h"

#include <QMessageBox>

#include "framework/qt/qstring_windows1252.h"
#include "framework/qt/qt_widgets.h"
#include "framework/window.h"

namespace vemol {

MessageAnswer showMessageBox(const Window* owner, std::string_view text, std::string_view title,
                             MessageIcon icon, MessageButtons buttons) {
    const bool yesNo = buttons == MessageButtons::yesNo;
    QMessageBox box(icon == MessageIcon::stop ? QMessageBox::Critical : QMessageBox::Warning,
                    qStringFromWindows1252(title), qStringFromWindows1252(text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    owner != nullptr ? qtWidget(*owner) : nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
    const int answer = box.exec();
    if (!yesNo) {
        return MessageAnswer::ok;
    }
    return answer == QMessageBox::Yes ? MessageAnswer::yes : MessageAnswer::no;
}

}  // namespace vemol
