#include "core/report.h"

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "core/compute.h"
#include "tests/support/files.h"

namespace vemol {
namespace {

namespace fs = std::filesystem;

using test_support::readFile;
using test_support::writeFile;

std::string fixture(const char* name) {
    return readFile(fs::path(VEMOL_FIXTURES_DIR) / name);
}

// A fresh directory for one test, removed with everything in it afterwards.
// A scratch directory with a descriptor open on it, the way the report writer takes one.
class TempDir {
public:
    TempDir() : fd_(::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() { ::close(fd_); }

    const fs::path& path() const { return dir_.path(); }
    int fd() const { return fd_; }
    fs::path report() const { return path() / "vemolout.txt"; }

    ReportResult write(const CaptureRecord& record) const {
        return writeReport(record, fd_, "vemolout.txt");
    }

private:
    test_support::TempDir dir_;
    int fd_ = -1;
};

// Makes the current directory `dir` for as long as it lives.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const fs::path& dir) : previous_(fs::current_path()) {
        fs::current_path(dir);
    }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;
    ~CurrentDirectory() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

// Root passes every permission check, so a read-only file would not stop it. For as long as
// this lives, the kernel checks file access as the unprivileged user "nobody" instead (changing
// the file-system user id away from 0 also drops the file capabilities). Without root it does
// nothing: the permission bits already apply to the user's own files.
class UnprivilegedFileAccess {
public:
    static constexpr uid_t kNobody = 65534;

    // Whom the files of such a test should belong to, so that only their mode bits refuse.
    static uid_t owner() { return ::geteuid() == 0 ? kNobody : ::geteuid(); }

    UnprivilegedFileAccess() {
        if (::geteuid() != 0) {
            return;
        }
        ::setfsuid(kNobody);
        switched_ = true;
        works_ = static_cast<uid_t>(::setfsuid(kNobody)) == kNobody;
    }
    UnprivilegedFileAccess(const UnprivilegedFileAccess&) = delete;
    UnprivilegedFileAccess& operator=(const UnprivilegedFileAccess&) = delete;
    ~UnprivilegedFileAccess() {
        if (switched_) {
            ::setfsuid(0);
        }
    }

    bool works() const { return works_; }

private:
    bool switched_ = false;
    bool works_ = true;
};

constexpr const char* kNoUnprivilegedUser =
    "running as root without the right to change the file-system user id, so permission bits "
    "cannot refuse anything here";

// Writes an empty record's report with the file access of the unprivileged user; nothing where
// that user cannot be taken on.
std::optional<ReportResult> writeUnprivileged(const TempDir& dir) {
    const UnprivilegedFileAccess unprivileged;
    if (!unprivileged.works()) {
        return std::nullopt;
    }
    return dir.write(CaptureRecord{});
}

// Hands path to the user the permission tests act as, with the given mode.
void ownedWithMode(const fs::path& path, mode_t mode) {
    ASSERT_EQ(::chown(path.c_str(), UnprivilegedFileAccess::owner(), static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// Files cannot grow past `bytes` while this lives; a write beyond fails with EFBIG (the signal
// the kernel would send with it is ignored). A real file that stops growing, like a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_ = {};
    void (*previousHandler_)(int) = nullptr;
};

CaptureRecord computed(const EnteredTexts& texts) {
    CaptureRecord record;
    const ComputeFailure failure = compute(record, texts);
    EXPECT_EQ(failure, ComputeFailure::none) << failureMessage(failure);
    return record;
}

const EnteredTexts k120And45 = {"120", "45", {"20", "10", "5", "3", "2", "1", "0", "0"}};
const EnteredTexts kWide = {"3", "-20000", {"1", "2", "3", "4", "5", "6", "7", "8"}};

// The 14 lines, byte for byte, as the independent implementation writes them.
TEST(ReportFile, MatchesGoldenReports) {
    struct Case {
        const char* fixture;
        CaptureRecord record;
    };
    const Case cases[] = {
        {"report-120-45.txt", computed(k120And45)},
        {"report-empty.txt", CaptureRecord{}},  // before any computation
        {"report-wide.txt", computed(kWide)},   // estimates far wider than their fields
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const TempDir dir;
        ASSERT_TRUE(dir.write(c.record).ok());
        EXPECT_EQ(readFile(dir.report()), fixture(c.fixture));
    }
}

TEST(ReportFile, DefaultIsVemoloutTxtInTheCurrentDirectory) {
    const TempDir dir;
    const CaptureRecord record = computed(k120And45);
    {
        const CurrentDirectory inside(dir.path());
        ASSERT_TRUE(writeReport(record).ok());
    }
    EXPECT_EQ(readFile(dir.report()), fixture("report-120-45.txt"));
}

// Single-byte Windows-1252 texts go into the file as they are, one byte per character.
TEST(ReportFile, WritesBytesAbove127Unchanged) {
    const EnteredTexts texts = {
        "120", "45", {"\xE9t\xE9", "\xA9", "\xFF\xFF\xFF\xFF", "\x80", "2", "1", "0", "0"}};
    std::string expected = fixture("report-120-45.txt");
    const std::pair<std::string_view, std::string_view> replaced[] = {
        {"1x= 20\t", "1x= \xE9t\xE9\t"},
        {"2x= 10\t", "2x= \xA9\t"},
        {"3x= 5\t", "3x= \xFF\xFF\xFF\xFF\t"},
        {"4x= 3\t", "4x= \x80\t"},
    };
    for (const auto& [from, to] : replaced) {
        expected.replace(expected.find(from), from.size(), to);
    }
    const TempDir dir;
    ASSERT_TRUE(dir.write(computed(texts)).ok());
    EXPECT_EQ(readFile(dir.report()), expected);
}

TEST(ReportFile, ReplacesALongerFileWhole) {
    const TempDir dir;
    writeFile(dir.report(), std::string(10000, 'x'));
    ASSERT_TRUE(dir.write(CaptureRecord{}).ok());
    EXPECT_EQ(readFile(dir.report()), fixture("report-empty.txt"));
}

TEST(ReportFile, TwoReportsWithoutComputeAreIdenticalAndLeaveTheRecordAlone) {
    const CaptureRecord record = computed(k120And45);
    const CaptureRecord before = record;
    const TempDir dir;
    ASSERT_TRUE(dir.write(record).ok());
    const std::string first = readFile(dir.report());
    ASSERT_TRUE(dir.write(record).ok());
    EXPECT_EQ(readFile(dir.report()), first);
    EXPECT_EQ(record, before);
}

TEST(ReportFile, AllocatesNothing) {
    const CaptureRecord record = computed(kWide);
    const TempDir dir;
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    bool written = false;
    const std::size_t allocations = test::countAllocations(
        [&] { written = dir.write(record).ok() && writeReportToFd(record, devNull).ok(); });
    ::close(devNull);
    EXPECT_TRUE(written);
    EXPECT_EQ(allocations, 0U);
}

// Every write(2) is one message on a packet socket, so the block sizes can be seen: full blocks
// of 128 bytes whatever the line ends, and the rest at the end.
TEST(ReportFile, ReachesTheFileInBlocksOf128Bytes) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair), 0);
    ASSERT_TRUE(writeReportToFd(computed(k120And45), pair[0]).ok());
    ::close(pair[0]);

    std::vector<std::size_t> blocks;
    std::string bytes;
    char message[4096];
    for (ssize_t n; (n = ::recv(pair[1], message, sizeof message, 0)) > 0;) {
        blocks.push_back(static_cast<std::size_t>(n));
        bytes.append(message, static_cast<std::size_t>(n));
    }
    ::close(pair[1]);

    const std::string expected = fixture("report-120-45.txt");
    EXPECT_EQ(bytes, expected);
    std::vector<std::size_t> expectedBlocks(expected.size() / 128, 128);
    expectedBlocks.push_back(expected.size() % 128);
    EXPECT_EQ(blocks, expectedBlocks);
}

TEST(ReportFailure, DirectoryOfThatNameIsLeftAsItWas) {
    const TempDir dir;
    fs::create_directory(dir.report());
    writeFile(dir.report() / "inside", "kept");

    const ReportResult result = dir.write(CaptureRecord{});
    EXPECT_EQ(result.failedStep, ReportStep::create);
    EXPECT_EQ(result.osError, EISDIR);
    EXPECT_EQ(describeReportFailure(result), "Cannot create vemolout.txt: Is a directory");
    EXPECT_TRUE(fs::is_directory(dir.report()));
    EXPECT_EQ(readFile(dir.report() / "inside"), "kept");
}

TEST(ReportFailure, ReadOnlyFileIsLeftAsItWas) {
    const TempDir dir;
    writeFile(dir.report(), "an older report\r\n");
    ASSERT_NO_FATAL_FAILURE(ownedWithMode(dir.path(), 0700));
    ASSERT_NO_FATAL_FAILURE(ownedWithMode(dir.report(), 0444));

    const std::optional<ReportResult> written = writeUnprivileged(dir);
    if (!written) {
        GTEST_SKIP() << kNoUnprivilegedUser;
    }
    const ReportResult result = *written;
    EXPECT_EQ(result.failedStep, ReportStep::create);
    EXPECT_EQ(result.osError, EACCES);
    EXPECT_EQ(describeReportFailure(result), "Cannot create vemolout.txt: Permission denied");
    EXPECT_EQ(readFile(dir.report()), "an older report\r\n");
}

TEST(ReportFailure, ReadOnlyDirectoryGetsNoFile) {
    const TempDir dir;
    ASSERT_NO_FATAL_FAILURE(ownedWithMode(dir.path(), 0555));

    const std::optional<ReportResult> written = writeUnprivileged(dir);
    if (!written) {
        GTEST_SKIP() << kNoUnprivilegedUser;
    }
    const ReportResult result = *written;
    EXPECT_EQ(result.failedStep, ReportStep::create);
    EXPECT_EQ(result.osError, EACCES);
    EXPECT_EQ(describeReportFailure(result), "Cannot create vemolout.txt: Permission denied");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.report())));
}

// /dev/full takes the open and refuses the first block, found at the test after its line.
// A device holds nothing to remove, so the link stays.
TEST(ReportFailure, FullDiskIsToldAndTheLinkStays) {
    if (!test_support::fullDeviceWritable()) {
        GTEST_SKIP() << test_support::kNoFullDevice;
    }
    const TempDir dir;
    fs::create_symlink("/dev/full", dir.report());

    const ReportResult result = dir.write(computed(k120And45));
    EXPECT_EQ(result.failedStep, ReportStep::write);
    EXPECT_EQ(result.osError, ENOSPC);
    EXPECT_EQ(describeReportFailure(result), "Cannot write vemolout.txt: No space left on device");
    EXPECT_TRUE(fs::is_symlink(dir.report()));
    EXPECT_EQ(fs::read_symlink(dir.report()), "/dev/full");
}

// A file that cannot grow past its first block: the cut report is removed, and so is the older
// report it replaced, which opening it had already emptied.
TEST(ReportFailure, CutReportIsRemovedWhenABlockFails) {
    const TempDir dir;
    writeFile(dir.report(), "an older report\r\n");

    ReportResult result;
    {
        const FileSizeLimit limit(128);
        result = dir.write(computed(k120And45));
    }
    EXPECT_EQ(result.failedStep, ReportStep::write);
    EXPECT_EQ(result.osError, EFBIG);
    EXPECT_EQ(describeReportFailure(result), "Cannot write vemolout.txt: File too large");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.report())));
}

// Every full block fits, only the rest written at the close does not.
TEST(ReportFailure, CutReportIsRemovedWhenTheLastBlockFailsAtClose) {
    const std::size_t size = fixture("report-120-45.txt").size();
    ASSERT_NE(size % 128, 0U);
    const TempDir dir;

    ReportResult result;
    {
        const FileSizeLimit limit(size / 128 * 128);
        result = dir.write(computed(k120And45));
    }
    EXPECT_EQ(result.failedStep, ReportStep::close);
    EXPECT_EQ(result.osError, EFBIG);
    EXPECT_EQ(describeReportFailure(result), "Cannot finish writing vemolout.txt: File too large");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.report())));
}

// Through a link to an ordinary file, the link is not the report: the file it leads to is
// emptied instead, so no cut report is left there either.
TEST(ReportFailure, CutReportBehindALinkIsEmptied) {
    const TempDir dir;
    writeFile(dir.path() / "target.txt", "an older report\r\n");
    fs::create_symlink("target.txt", dir.report());

    ReportResult result;
    {
        const FileSizeLimit limit(128);
        result = dir.write(computed(k120And45));
    }
    EXPECT_EQ(result.failedStep, ReportStep::write);
    EXPECT_TRUE(fs::is_symlink(dir.report()));
    EXPECT_EQ(readFile(dir.path() / "target.txt"), "");
}

TEST(ReportToFd, WritesTheSameBytesAndLeavesTheFdOpen) {
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    ASSERT_TRUE(writeReportToFd(computed(kWide), pipeFds[1]).ok());
    EXPECT_EQ(::fcntl(pipeFds[1], F_GETFD), FD_CLOEXEC);
    ::close(pipeFds[1]);

    std::string bytes;
    char chunk[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;) {
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    EXPECT_EQ(bytes, fixture("report-wide.txt"));
}

TEST(ReportToFd, FullDeviceIsTold) {
    if (!test_support::fullDeviceWritable()) {
        GTEST_SKIP() << test_support::kNoFullDevice;
    }
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const ReportResult result = writeReportToFd(CaptureRecord{}, fd);
    ::close(fd);
    EXPECT_EQ(result.failedStep, ReportStep::write);
    EXPECT_EQ(result.osError, ENOSPC);
}

}  // namespace
}  // namespace vemol
