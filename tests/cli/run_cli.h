#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vemol::cli::test {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

struct CliOptions {
    std::string_view stdinBytes = {};
    std::filesystem::path cwd = {};         // the test's own when empty
    std::filesystem::path stdoutPath = {};  // collected into CliRun::out when empty
};

// Runs the real vemol-cli with args and collects what it wrote.
CliRun runCli(const std::vector<std::string>& args, const CliOptions& options = {});

// A fresh directory for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vemol::cli::test
