#include "core/report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "core/enum_indexed_table.h"
#include "core/field_limits.h"
#include "core/number_text.h"

namespace vemol {
namespace {

constexpr std::string_view kTitle =
    "Outputfile from the program Vemol for Windows 1.0 \xA9 the Vemol authors";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kBlockSize = 128;

constexpr std::array<EnumText<ReportStep>, 4> kFailedAction = {{
    {ReportStep::ok, ""},
    {ReportStep::create, "Cannot create "},
    {ReportStep::write, "Cannot write "},
    {ReportStep::close, "Cannot finish writing "},
}};
static_assert(textsSitAtTheirEnumIndex(kFailedAction, ReportStep::close));

// The writer's one file object, set up afresh by every report: the file, the bytes waiting for
// it and the reason of the first block that failed (later bytes are then dropped).
struct ReportFile {
    int fd = -1;
    std::array<char, kBlockSize> buffer = {};
    std::size_t count = 0;
    int error = 0;
};

ReportFile file;

int writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            return EIO;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

void flush() {
    if (file.error == 0 && file.count > 0) {
        file.error = writeAll(file.fd, file.buffer.data(), file.count);
    }
    file.count = 0;
}

void put(char c) {
    if (file.error != 0) {
        return;
    }
    file.buffer[file.count++] = c;
    if (file.count == kBlockSize) {
        flush();
    }
}

void put(std::string_view text) {
    for (const char c : text) {
        put(c);
    }
}

void put(const NumberText& number) {
    for (std::size_t i = 0; i < number.leadingBlanks(); ++i) {
        put(' ');
    }
    put(number.body());
}

// Puts one line and its CR LF; false once a block of it could not be written.
template <typename... Items>
bool line(const Items&... items) {
    (put(items), ...);
    put(kLineEnd);
    return file.error == 0;
}

bool estimateLines(const CaptureRecord& r) {
    for (int k = 0; k < kCaptureClasses; ++k) {
        const char classDigit = static_cast<char>('1' + k);
        if (!line("Captured ", classDigit, "x= ", r.observedText[k].view(), '\t', '\t',
                  "Estimated = ", formatFixed(r.estimate[k], kEstimateWidth, kDisplayDecimals))) {
            return false;
        }
    }
    return true;
}

bool lines(const CaptureRecord& r) {
    return line(kTitle) && line() && line("S=", r.sText.view(), " R=", r.rText.view()) &&
           line("N=", formatFixed(r.populationSize, kPopulationWidth, kDisplayDecimals), '\t',
                " SE=", formatFixed(r.standardError, kPopulationWidth, kDisplayDecimals)) &&
           line() && line("Observed vs. estimated values") && estimateLines(r);
}

// Streams the report into fd; the last block is written as part of the close step.
ReportResult stream(const CaptureRecord& record, int fd) {
    file = {};
    file.fd = fd;
    if (!lines(record)) {
        return {ReportStep::write, file.error};
    }
    flush();
    if (file.error != 0) {
        return {ReportStep::close, file.error};
    }
    return {};
}

class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    int get() const { return fd_; }

    // errno of the close, 0 when it succeeded. The descriptor is gone either way.
    int close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int fd_;
};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the name of a cut report, but only while it still names the ordinary file that was
// written: a device such as /dev/full holds nothing, and a name replaced meanwhile is not ours.
void removeName(int directoryFd, const char* name, const struct stat& written) {
    struct stat now = {};
    if (S_ISREG(written.st_mode) && ::fstatat(directoryFd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameFile(now, written)) {
        ::unlinkat(directoryFd, name, 0);
    }
}

}  // namespace

ReportResult writeReport(const CaptureRecord& record) {
    return writeReport(record, AT_FDCWD, kReportFileName.data());
}

ReportResult writeReport(const CaptureRecord& record, int directoryFd, const char* name) {
    OpenFile out(::openat(directoryFd, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (out.get() < 0) {
        return {ReportStep::create, errno};
    }
    struct stat written = {};
    ::fstat(out.get(), &written);

    ReportResult result = stream(record, out.get());
    if (!result.ok() && S_ISREG(written.st_mode)) {
        // Emptied through the descriptor as well, for a name that leads elsewhere (a link).
        [[maybe_unused]] const int ignored = ::ftruncate(out.get(), 0);
    }
    const int closeError = out.close();
    if (result.ok() && closeError != 0) {
        result = {ReportStep::close, closeError};
    }
    if (!result.ok()) {
        removeName(directoryFd, name, written);
    }
    return result;
}

ReportResult writeReportToFd(const CaptureRecord& record, int fd) {
    return stream(record, fd);
}

std::string describeReportFailure(const ReportResult& result, std::string_view fileName) {
    if (result.ok()) {
        return {};
    }
    std::string text(kFailedAction[static_cast<std::size_t>(result.failedStep)].text);
    text += fileName;
    text += ": ";
    // The reason in English whatever the locale: the window shows it as a single-byte text.
    const char* reason = ::strerrordesc_np(result.osError);
    text += reason != nullptr ? reason : "Unknown error";
    return text;
}

}  // namespace vemol
