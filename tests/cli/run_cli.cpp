#include "run_cli.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

extern char** environ;

namespace vemol::cli::test {

namespace fs = std::filesystem;

// Standard input, output and error go through files, so no pipe can fill up and stall.
CliRun runCli(const std::vector<std::string>& args, const CliOptions& options) {
    const TempDir io;
    const fs::path in = io.path() / "stdin";
    const fs::path out = options.stdoutPath.empty() ? io.path() / "stdout" : options.stdoutPath;
    const fs::path err = io.path() / "stderr";
    writeFile(in, options.stdinBytes);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
    // A given path is appended to, as `>>` does, so that its bytes before the run can be checked.
    const int outFlags = options.stdoutPath.empty() ? O_TRUNC : O_APPEND;
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | outFlags, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!options.cwd.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());
    }

    std::vector<std::string> argStrings = {VEMOL_CLI};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    CliRun run;
    pid_t pid = 0;
    const int spawnError = ::posix_spawn(&pid, VEMOL_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) {
        run.err = "cannot start " VEMOL_CLI ": " + std::generic_category().message(spawnError);
        return run;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (options.stdoutPath.empty()) {
        run.out = readFile(out);
    }
    run.err = readFile(err);
    return run;
}

}  // namespace vemol::cli::test
