#include "framework/editor.h"

#include <QDir>
#include <QProcess>

#include "framework/code_page.h"

namespace vemol {

void startEditor(std::string_view fileName) {
    // Detached, so no child is left to reap; started without a shell.
    static_cast<void>(QProcess::startDetached(QStringLiteral("xdg-open"), {fromCodePage(fileName)},
                                              QDir::currentPath()));
}

}  // namespace vemol
