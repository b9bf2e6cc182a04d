// Measures the editor beside a peer form program in the same 80 x 25 pseudo-terminal:
// exec to the last byte of the first frame, peak RSS to that frame and to the end, and the
// bytes of one field move over interleaved runs; under callgrind the instructions from start
// to quit and of a move. The same measurement of `/bin/echo x` is what the measuring itself
// costs; the start-up figures are given net of it. The editor quits through its save
// question, whose chirps open the sound device; the peer quits with its OK button.
// Several editors (a build before and after a change) are measured in the same runs.
// Usage: side_by_side --editor PATH [--editor PATH...] --peer PATH [--runs N] [--no-callgrind]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: side_by_side --editor PATH [--editor PATH...] --peer PATH [--runs N] "
    "[--no-callgrind]\n";

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kPeerFields = 20;
constexpr int kMoves = 10;
constexpr milliseconds kTimeout(30'000);

// How long a step waits: for the rest of its output, no more once none came for quiet; for
// the bytes it is expected to write, up to slack.
struct Patience {
    milliseconds quiet;
    milliseconds slack;
};
constexpr Patience kTimed{milliseconds(100), milliseconds(1500)};
constexpr Patience kSlow{milliseconds(1500), milliseconds(10'000)};  // callgrind, calibration

struct Program {
    std::vector<std::string> command;
    char moveKey;                       // the cursor key's final letter: 'B' Down, 'C' Right
    std::vector<std::string> quitKeys;  // each waits for the answer to the one before
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A program in a fresh pseudo-terminal, started in directory with a small fixed environment.
class Session {
  public:
    Session(const std::vector<std::string>& command, const std::string& directory) {
        winsize size{kRows, kColumns, 0, 0};
        start_ = Clock::now();
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            std::vector<char*> arguments;
            for (const std::string& argument : command) {
                arguments.push_back(const_cast<char*>(argument.c_str()));
            }
            arguments.push_back(nullptr);
            const std::string home = "HOME=" + directory;
            char* environment[] = {
                const_cast<char*>("PATH=/usr/bin:/bin"), const_cast<char*>("TERM=xterm-256color"),
                const_cast<char*>("LANG=C.UTF-8"), const_cast<char*>(home.c_str()), nullptr};
            if (chdir(directory.c_str()) == 0) {
                execve(arguments[0], arguments.data(), environment);
            }
            _exit(127);
        }
    }
    ~Session() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitForExit();
        }
        if (master_ >= 0) {
            close(master_);
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool started() const { return pid_ > 0; }

    // Reads until at least `atLeast` bytes came (or none for patience.slack) and then none
    // for patience.quiet; the bytes read.
    std::size_t readUntilQuiet(const Patience& patience, std::size_t atLeast) {
        std::size_t count = 0;
        while (true) {
            pollfd ready{master_, POLLIN, 0};
            const milliseconds wait = count < atLeast ? patience.slack : patience.quiet;
            if (poll(&ready, 1, static_cast<int>(wait.count())) != 1 || !readChunk(count)) {
                return count;
            }
        }
    }

    // A cursor key as the terminal sends it in the mode the program has set.
    void sendCursorKey(char final) {
        const char key[] = {'\x1b', applicationCursorKeys_ ? 'O' : '[', final};
        send({key, sizeof key});
    }

    void send(std::string_view bytes) {
        if (write(master_, bytes.data(), bytes.size()) < 0) {
            std::perror("side_by_side: write");
        }
    }

    double millisecondsToLastByte() const { return millisecondsBetween(start_, lastByte_); }

    // The program's peak RSS so far in KiB (VmHWM), while it runs.
    long peakRssSoFarKb() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmHWM:")) {
                return std::stol(line.substr(6));
            }
        }
        return 0;
    }

    // Waits for the program to end, reading what it still writes; its peak RSS in KiB. The
    // kernel's figure also counts what the child of the fork held before the exec, which is
    // why echo's peak is printed: the floor under every program's.
    long waitForExit() {
        const auto deadline = Clock::now() + kTimeout;
        while (!status_ && Clock::now() < deadline) {
            std::size_t ignored = 0;
            pollfd ready{master_, POLLIN, 0};
            if (poll(&ready, 1, 10) == 1 && !readChunk(ignored)) {
                pollfd none{-1, 0, 0};
                poll(&none, 0, 10);  // the terminal hung up: the program is ending
            }
            reap(WNOHANG);
        }
        if (!status_) {
            kill(pid_, SIGKILL);
            reap(0);
        }
        return usage_.ru_maxrss;
    }

  private:
    bool readChunk(std::size_t& count) {
        char buffer[4096];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        lastByte_ = Clock::now();
        count += static_cast<std::size_t>(got);
        noteCursorKeyMode({buffer, static_cast<std::size_t>(got)});
        return true;
    }

    // Follows DECCKM as a terminal does: ESC [ ? 1 h switches the cursor keys to ESC O x.
    void noteCursorKeyMode(std::string_view output) {
        const std::size_t set = output.rfind("\x1b[?1h");
        const std::size_t reset = output.rfind("\x1b[?1l");
        if (set != std::string_view::npos || reset != std::string_view::npos) {
            applicationCursorKeys_ =
                reset == std::string_view::npos || (set != std::string_view::npos && set > reset);
        }
    }

    void reap(int options) {
        int status = 0;
        if (wait4(pid_, &status, options, &usage_) == pid_) {
            status_ = status;
        }
    }

    pid_t pid_ = -1;
    int master_ = -1;
    Clock::time_point start_;
    Clock::time_point lastByte_;
    std::optional<int> status_;
    rusage usage_{};
    bool applicationCursorKeys_ = false;
};

// What a session read at each step: the first frame, each field move, each quit key.
struct StepBytes {
    std::size_t frame = 0;
    std::vector<std::size_t> moves;
    std::vector<std::size_t> quit;
};

struct Run {
    double firstFrameMs = -1;  // exec to the last byte of the first frame
    long firstFramePeakRssKb = 0;
    long peakRssKb = 0;  // to the end
    StepBytes bytes;
    std::optional<double> instructions;  // under callgrind
};

// Starts the program (under callgrind if asked), waits for its first frame, makes `moves`
// field moves and quits. `expected` (from an earlier run) tells how many bytes a step
// writes, so that a short quiet ends it.
Run runSession(const Program& program, const std::string& directory, int moves,
               const StepBytes& expected, const Patience& patience, bool callgrind) {
    const std::string profile = directory + "/callgrind.out";
    std::vector<std::string> command;
    if (callgrind) {
        command = {"/usr/bin/valgrind", "--tool=callgrind", "-q",
                   "--callgrind-out-file=" + profile};
    }
    command.insert(command.end(), program.command.begin(), program.command.end());
    Run run;
    {
        Session session(command, directory);
        if (!session.started()) {
            return run;
        }
        run.bytes.frame = session.readUntilQuiet(patience, expected.frame);
        run.firstFrameMs = session.millisecondsToLastByte();
        run.firstFramePeakRssKb = session.peakRssSoFarKb();
        for (int move = 0; move < moves; ++move) {
            session.sendCursorKey(program.moveKey);
            run.bytes.moves.push_back(session.readUntilQuiet(patience, 1));
        }
        for (std::size_t key = 0; key < program.quitKeys.size(); ++key) {
            session.send(program.quitKeys[key]);
            run.bytes.quit.push_back(session.readUntilQuiet(
                patience, key < expected.quit.size() ? expected.quit[key] : 0));
        }
        run.peakRssKb = session.waitForExit();
    }
    if (callgrind) {
        std::ifstream counts(profile);
        for (std::string line; std::getline(counts, line);) {
            if (line.starts_with("summary:") || line.starts_with("totals:")) {
                run.instructions = std::stod(line.substr(line.find(':') + 1));
            }
        }
        std::filesystem::remove(profile);
    }
    return run;
}

// The peer's form: 20 labelled fields of 30 columns, one a row, in a box the peer sizes itself.
std::vector<std::string> peerCommand(const std::string& peer) {
    std::vector<std::string> command = {peer, "--form", "Werte",
                                        "0",  "0",      std::to_string(kPeerFields)};
    for (int field = 1; field <= kPeerFields; ++field) {
        for (const std::string& part :
             {"Feld " + std::to_string(field) + ":", std::to_string(field), std::string("1"),
              "Wert " + std::to_string(field), std::to_string(field), std::string("12"),
              std::string("30"), std::string("40")}) {
            command.push_back(part);
        }
    }
    return command;
}

struct Spread {
    double median;
    double low;   // first quartile
    double high;  // third quartile
};

Spread spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto at = [&](double quantile) {
        return values[static_cast<std::size_t>(quantile * static_cast<double>(values.size() - 1))];
    };
    return {at(0.5), at(0.25), at(0.75)};
}

std::vector<double> startTimes(const std::vector<Run>& runs) {
    std::vector<double> times;
    for (const Run& run : runs) {
        times.push_back(run.firstFrameMs);
    }
    return times;
}

// Each run's start less that of echo x in the same round: the runs of a round are close in
// time, so a spell of load on the shared machine weighs on both.
std::vector<double> netStartTimes(const std::vector<Run>& runs, const std::vector<Run>& echo) {
    std::vector<double> times = startTimes(runs);
    for (std::size_t run = 0; run < times.size(); ++run) {
        times[run] -= echo[run].firstFrameMs;
    }
    return times;
}

double medianPeakRssMiB(const std::vector<Run>& runs, long Run::*peak) {
    std::vector<double> peaks;
    for (const Run& run : runs) {
        peaks.push_back(static_cast<double>(run.*peak) / 1024);
    }
    return spread(peaks).median;
}

double meanOf(const std::vector<std::size_t>& values) {
    double sum = 0;
    for (std::size_t value : values) {
        sum += static_cast<double>(value);
    }
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

std::string listOf(const std::vector<std::size_t>& values) {
    std::string list;
    for (std::size_t value : values) {
        list += (list.empty() ? "" : " ") + std::to_string(value);
    }
    return list;
}

// One program's line of the table.
struct Figures {
    double startMs = 0;  // net of echo x
    double firstFramePeakRssMiB = 0;
    double peakRssMiB = 0;
    double bytesPerMove = 0;
    double startToQuitM = 0;  // millions of instructions
    double perMoveK = 0;      // thousands
};

void printTable(const std::vector<std::string>& names, const std::vector<Figures>& figures,
                bool instructions) {
    struct Row {
        const char* title;
        double Figures::*value;
        const char* unit;
        bool counted;  // by callgrind
    };
    const Row rows[] = {
        {"exec to first frame, net of echo x (median)", &Figures::startMs, "ms", false},
        {"peak RSS to the first frame (median)", &Figures::firstFramePeakRssMiB, "MiB", false},
        {"peak RSS to the end (median)", &Figures::peakRssMiB, "MiB", false},
        {"bytes for one field move (mean)", &Figures::bytesPerMove, "bytes", false},
        {"instructions from start to quit (callgrind)", &Figures::startToQuitM, "M", true},
        {"instructions for one field move (callgrind)", &Figures::perMoveK, "k", true},
    };
    std::printf("%-45s %-5s", "figure", "unit");
    for (std::size_t k = 0; k < names.size(); ++k) {
        std::printf(" %10s%s", names[k].c_str(), k == 0 ? "" : "  ratio");
    }
    std::printf("\n");
    for (const Row& row : rows) {
        if (row.counted && !instructions) {
            continue;
        }
        std::printf("%-45s %-5s", row.title, row.unit);
        const double peer = figures[0].*row.value;
        for (std::size_t k = 0; k < figures.size(); ++k) {
            const double value = figures[k].*row.value;
            std::printf(" %10.2f", value);
            if (k > 0) {
                std::printf(" %6.2f", peer != 0 ? value / peer : 0.0);
            }
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> editors;
    std::string peer;
    int runs = 40;
    bool callgrind = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--editor" && i + 1 < argc) {
            editors.push_back(std::filesystem::absolute(argv[++i]).string());
        } else if (option == "--peer" && i + 1 < argc) {
            peer = argv[++i];
        } else if (option == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (option == "--no-callgrind") {
            callgrind = false;
        } else {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
    }
    if (editors.empty() || peer.empty()) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    std::string directory = "/tmp/quolivar-side-by-side-XXXXXX";
    if (mkdtemp(directory.data()) == nullptr) {
        std::perror("side_by_side: mkdtemp");
        return 1;
    }
    // echo x, the peer's form left with Enter (its OK button), then each editor on its presets
    // (no definitions file in the directory) left without saving.
    std::vector<Program> programs = {
        {{"/bin/echo", "x"}, 0, {}},
        {peerCommand(peer), 'B', {"\r"}},
    };
    std::vector<std::string> names = {"peer"};
    for (std::size_t k = 0; k < editors.size(); ++k) {
        programs.push_back({{editors[k]}, 'C', {"\x1b", "\x1b"}});
        names.push_back(editors.size() == 1 ? "editor" : "editor " + std::to_string(k + 1));
    }
    // A first run of each learns the bytes of each step, and warms the caches.
    std::vector<StepBytes> expected;
    for (const Program& program : programs) {
        expected.push_back(runSession(program, directory, 0, {}, kSlow, false).bytes);
    }
    std::vector<std::vector<Run>> timed(programs.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t which = (k + static_cast<std::size_t>(run)) % programs.size();
            timed[which].push_back(
                runSession(programs[which], directory, 0, expected[which], kTimed, false));
        }
    }
    const Spread echo = spread(startTimes(timed[0]));
    std::printf("%d interleaved runs in an %d x %d pseudo-terminal, TERM=xterm-256color\n", runs,
                kColumns, kRows);
    std::printf(
        "exec to the last byte of the first frame, median (quartiles); then net of echo x "
        "in the same round, and the frame's bytes:\n");
    std::printf("  %-10s %6.2f ms (%.2f to %.2f)\n", "echo x", echo.median, echo.low, echo.high);
    std::vector<Figures> figures;
    for (std::size_t k = 1; k < programs.size(); ++k) {
        const Spread start = spread(netStartTimes(timed[k], timed[0]));
        std::printf("  %-10s %6.2f ms (%.2f to %.2f), %zu bytes\n", names[k - 1].c_str(),
                    start.median, start.low, start.high, expected[k].frame);
        // Instructions of a move: a session with moves less one without, over the moves.
        const Run still = runSession(programs[k], directory, 0, expected[k], kSlow, callgrind);
        const Run moving =
            runSession(programs[k], directory, kMoves, expected[k], kSlow, callgrind);
        Figures line{start.median,
                     medianPeakRssMiB(timed[k], &Run::firstFramePeakRssKb),
                     medianPeakRssMiB(timed[k], &Run::peakRssKb),
                     meanOf(moving.bytes.moves),
                     0,
                     0};
        if (callgrind) {
            if (!still.instructions || !moving.instructions) {
                std::fprintf(stderr, "side_by_side: callgrind gave no count\n");
                return 1;
            }
            line.startToQuitM = *still.instructions / 1e6;
            line.perMoveK = (*moving.instructions - *still.instructions) / kMoves / 1e3;
        }
        figures.push_back(line);
        std::printf("             bytes of %d moves: %s\n", kMoves,
                    listOf(moving.bytes.moves).c_str());
    }
    std::filesystem::remove_all(directory);
    std::printf("peak RSS to the end of echo x, the floor of that figure: %.2f MiB\n\n",
                medianPeakRssMiB(timed[0], &Run::peakRssKb));
    printTable(names, figures, callgrind);
    return 0;
}
