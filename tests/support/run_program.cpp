/*
 * Starts a program in a forked child, feeds it input and returns both outputs with its exit
 * status. The child puts its pipe ends onto descriptors 0, 1 and 2 before it executes the program;
 * the parent closes those ends and polls its own until all are shut. Only then does it wait for
 * the child, whose status completes the result. A failure of pipe2, fork or poll is thrown as
 * std::system_error.
 */
#include "run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace quolivar::testing {

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
};

// Both ends close on exec, so the program keeps only the copies made by dup2, which lack that
// flag. A leftover write end of its own input would keep it from ever seeing the end of input.
Pipe makePipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
    return {ends[0], ends[1]};
}

// Runs in the child: status 126 reports a failed preparation, 127 a failed execv.
[[noreturn]] void execChild(const std::vector<std::string>& argv, const RunOptions& options,
                            const Pipe& in, const Pipe& out, const Pipe& err) {
    ::dup2(in.read, STDIN_FILENO);
    ::dup2(err.write, STDERR_FILENO);
    if (options.outputFile.empty()) {
        ::dup2(out.write, STDOUT_FILENO);
    } else {
        const int file = ::open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (file < 0 || ::dup2(file, STDOUT_FILENO) < 0) {
            ::_exit(126);
        }
    }
    constexpr uid_t kNobody = 65534;
    // The output file is already open here, with the test's own rights, whereas the chdir below
    // needs the reduced ones. Groups change before the user, since after setuid the process may no
    // longer change them.
    if (options.unprivileged && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
        ::_exit(126);
    }
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) {
        ::_exit(126);
    }
    // The programs' messages follow the locale's character set: UTF-8, unless a test says.
    ::setenv("LC_ALL", options.locale.c_str(), 1);
    std::vector<char*> arguments;
    for (const std::string& word : argv) {
        arguments.push_back(const_cast<char*>(word.c_str()));
    }
    arguments.push_back(nullptr);
    ::execv(arguments[0], arguments.data());
    ::_exit(127);
}

// Feeds input and collects both outputs at once, so that neither side blocks the other.
void exchange(std::string_view input, int in, int out, int err, ProgramRun& run) {
    // poll skips a negative descriptor, so an fd of -1 retires its entry.
    std::array<pollfd, 3> watched{{{in, POLLOUT, 0}, {out, POLLIN, 0}, {err, POLLIN, 0}}};
    std::string* collected[] = {nullptr, &run.out, &run.err};
    if (input.empty()) {
        ::close(in);
        watched[0].fd = -1;
    }
    while (watched[0].fd >= 0 || watched[1].fd >= 0 || watched[2].fd >= 0) {
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        // Events other than POLLOUT count too: once the program has closed its input, the write
        // fails and the rest is dropped.
        if (watched[0].fd >= 0 && watched[0].revents != 0) {
            const ssize_t sent = ::write(in, input.data(), input.size());
            if (sent > 0) {
                input.remove_prefix(static_cast<std::size_t>(sent));
            }
            if (sent < 0 || input.empty()) {
                ::close(in);
                watched[0].fd = -1;
            }
        }
        for (std::size_t i = 1; i < watched.size(); ++i) {
            if (watched[i].fd < 0 || watched[i].revents == 0) {
                continue;
            }
            std::array<char, 4096> chunk;
            const ssize_t got = ::read(watched[i].fd, chunk.data(), chunk.size());
            if (got > 0) {
                collected[i]->append(chunk.data(), static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(watched[i].fd);
                watched[i].fd = -1;
            }
        }
    }
}

}  // namespace

ProgramRun runProgram(const std::vector<std::string>& argv, std::string_view input,
                      const RunOptions& options) {
    const Pipe in = makePipe();
    const Pipe out = makePipe();
    const Pipe err = makePipe();
    // A program that stops reading must not end the test with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::system_error(errno, std::generic_category(), "fork");
    }
    if (child == 0) {
        execChild(argv, options, in, out, err);
    }
    ::close(in.read);
    ::close(out.write);
    ::close(err.write);
    ProgramRun run;
    exchange(input, in.write, out.read, err.read, run);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // An exit status of 3 stays 3; an end by SIGKILL (9) gives 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace quolivar::testing
