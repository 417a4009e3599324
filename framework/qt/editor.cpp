#include "framework/editor.h"

#include <QDir>
#include <QProcess>

#include "framework/qt/qstring_windows1252.h"

namespace vemol {

void startEditor(std::string_view fileName) {
    // The desktop's opener for the file stands for the text editor. Detached, so no child is
    // left to reap; started without a shell.
    static_cast<void>(QProcess::startDetached(
        QStringLiteral("xdg-open"), {qStringFromWindows1252(fileName)}, QDir::currentPath()));
}

}  // namespace vemol
