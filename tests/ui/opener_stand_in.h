#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace vemol::test {

// One start of the desktop's opener: the directory it ran in and its arguments.
struct OpenerCall {
    QString directory;
    QStringList arguments;
    bool operator==(const OpenerCall&) const = default;
};

// A stand-in "xdg-open" put first on PATH while this lives; it records how it was started.
class OpenerStandIn {
public:
    OpenerStandIn();
    ~OpenerStandIn();
    OpenerStandIn(const OpenerStandIn&) = delete;
    OpenerStandIn& operator=(const OpenerStandIn&) = delete;

    std::vector<OpenerCall> calls() const;
    // Waits, a few seconds at most, until the opener was started count times in all.
    bool waitForCalls(std::size_t count) const;

private:
    QTemporaryDir directory_;
    QByteArray oldPath_;
};

}  // namespace vemol::test
