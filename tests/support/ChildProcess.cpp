// Running a program as a child process with its output kept.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/Files.h"
#include "support/TempDir.h"

namespace vorn::test {

namespace {

// Runs a program in a forked child whose output and errors go to two files in a temporary folder.
// The parent waits for the child to end and only then reads them, so a child with much output
// cannot block on a full pipe. Failures before the program starts reach the parent as the exit
// statuses below.
constexpr int cannotStartStatus = 126;
constexpr int cannotExecStatus = 127;

// In the child: the standard streams, the environment, the folder and the user, then the
// program itself. Never returns.
[[noreturn]] void becomeProgram(const std::filesystem::path& program, const ChildOptions& options,
                                const std::filesystem::path& outputFile,
                                const std::filesystem::path& errorsFile) {
    // Opened before the folder and user change, so both paths are resolved and created with the
    // parent's folder and rights.
    const int output = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int errors = ::open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (output < 0 || errors < 0 || nothing < 0) {
        ::_exit(cannotStartStatus);
    }
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(errors, STDERR_FILENO);
    for (const auto& [name, value] : options.environment) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    if (!options.workDir.empty() && ::chdir(options.workDir.c_str()) != 0) {
        ::_exit(cannotStartStatus);
    }
    // The group goes first: once the user is no longer root, the group could not be changed.
    if (options.unprivileged && ::geteuid() == 0 &&
        (::setgid(nobodyId) != 0 || ::setuid(nobodyId) != 0)) {
        ::_exit(cannotStartStatus);
    }
    // The pointers borrow from `program` and `options`, which stay alive until the program
    // replaces this process.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : options.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(cannotExecStatus);
}

}  // namespace

ChildRun runChild(const std::filesystem::path& program, const ChildOptions& options) {
    const TempDir streams;
    const std::filesystem::path outputFile = streams / "stdout";
    const std::filesystem::path errorsFile = streams / "stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
        becomeProgram(program, options, outputFile, errorsFile);
    }
    ChildRun run;
    int status = 0;
    // A failed fork or wait returns the run with its default values.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        return run;
    }
    // A child ended by a signal has no exit status and gives -1.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = readText(outputFile);
    run.errors = readText(errorsFile);
    return run;
}

}  // namespace vorn::test
