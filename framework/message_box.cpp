#include "framework/message_box.h"

#include <QMessageBox>

#include "framework/code_page.h"
#include "framework/window.h"

namespace vemol {

MessageAnswer showMessageBox(const Window* owner, std::string_view text, std::string_view title,
                             MessageIcon icon, MessageButtons buttons) {
    const bool yesNo = buttons == MessageButtons::yesNo;
    QMessageBox box(icon == MessageIcon::stop ? QMessageBox::Critical : QMessageBox::Warning,
                    fromCodePage(title), fromCodePage(text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    owner != nullptr ? owner->widget() : nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
    const int answer = box.exec();
    if (!yesNo) {
        return MessageAnswer::ok;
    }
    return answer == QMessageBox::Yes ? MessageAnswer::yes : MessageAnswer::no;
}

}  // namespace vemol
