#include "tests/ui/opener_stand_in.h"

#include <QFile>
#include <QTest>
#include <QTextStream>

namespace vemol::test {
namespace {

constexpr const char* kLogName = "calls.txt";

}  // namespace

OpenerStandIn::OpenerStandIn() : oldPath_(qgetenv("PATH")) {
    const QString log = directory_.filePath(kLogName);
    QFile script(directory_.filePath("xdg-open"));
    if (script.open(QIODevice::WriteOnly)) {
        // One line a start: the directory, then each argument, separated by tabs. A start
        // that outlives its test finds no log and stays quiet.
        QTextStream(&script) << "#!/bin/sh\n"
                             << "line=$(pwd -P)\n"
                             << "for argument in \"$@\"; do line=\"$line\t$argument\"; done\n"
                             << "printf '%s\\n' \"$line\" 2>/dev/null >> '" << log << "'\n";
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", directory_.path().toLocal8Bit() + ":" + oldPath_);
}

OpenerStandIn::~OpenerStandIn() {
    qputenv("PATH", oldPath_);
}

std::vector<OpenerCall> OpenerStandIn::calls() const {
    std::vector<OpenerCall> result;
    QFile log(directory_.filePath(kLogName));
    if (!log.open(QIODevice::ReadOnly)) {
        return result;
    }
    for (const QString& line :
         QString::fromLocal8Bit(log.readAll()).split('\n', Qt::SkipEmptyParts)) {
        QStringList fields = line.split('\t');
        const QString directory = fields.takeFirst();
        result.push_back({directory, fields});
    }
    return result;
}

bool OpenerStandIn::waitForCalls(std::size_t count) const {
    return QTest::qWaitFor([&] { return calls().size() >= count; }, 5000);
}

}  // namespace vemol::test
