// Measures the editor beside the floor (bench/floor.c: the same frames and moves at the least
// cost a program can draw them) and beside dialog --form with the same 65 fields and values, on
// a real definitions file, in one 80 x 25 pseudo-terminal (TERM=xterm-256color). Each program
// runs its script of steps: the first frame, ten field moves of every kind, ten moves onto and
// off a term field, and for the editor F1 and back, F2 with a parameter chosen and stepped and
// back, two resizes; then the quit. Interleaved runs give the time to the first frame (net of
// `/bin/echo x` in the same round), the bytes of each step and the peak RSS; one run under
// callgrind, dumping its counts at every wait for a key, the instructions of each step.
// Several editors (a build before and after a change) are measured in the same runs.
// Usage: side_by_side --editor PATH [--editor PATH...] --floor PATH --peer PATH
//                     --curve-cells PATH [--runs N] [--no-callgrind]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editor/form.h"
#include "fields/field.h"
#include "model_screens.h"
#include "record/definitions_file.h"
#include "record/definitions_record.h"
#include "text/cp437.h"

namespace {

namespace fs = std::filesystem;
using namespace quolivar;

constexpr const char* kUsage =
    "usage: side_by_side --editor PATH [--editor PATH...] --floor PATH --peer PATH "
    "--curve-cells PATH [--runs N] [--no-callgrind]\n";

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr milliseconds kTimeout(60'000);
constexpr int kCurveSteps = 10;

// How long a step waits: for the rest of its output, no more once none came for quiet; for
// the bytes it is expected to write, up to slack.
struct Patience {
    milliseconds quiet;
    milliseconds slack;
};
constexpr Patience kTimed{milliseconds(100), milliseconds(1500)};
constexpr Patience kSlow{milliseconds(1500), milliseconds(20'000)};  // callgrind, calibration

// What a step is, for the figures.
enum class Kind {
    firstFrame,
    move,
    termMove,
    backFromF1,
    backFromF2,
    choice,
    step,
    resize,
    quit,
    other
};

struct Step {
    Kind kind;
    std::string key;  // sent as it is; a cursor key is ESC [ or ESC O and its final letter
    bool cursorKey = false;
    int rows = 0;  // a resize to this size instead of a key
    int columns = 0;
};

struct Program {
    std::string name;
    std::vector<std::string> command;
    std::string waitFunction;  // where it waits for a key: callgrind dumps there
    std::vector<Step> steps;   // after the first frame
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

    void perform(const Step& step) {
        if (step.rows > 0) {
            winsize size{static_cast<unsigned short>(step.rows),
                         static_cast<unsigned short>(step.columns), 0, 0};
            ioctl(master_, TIOCSWINSZ, &size);
        } else if (step.cursorKey) {
            // A cursor key as the terminal sends it in the mode the program has set.
            send(std::string{'\x1b', applicationCursorKeys_ ? 'O' : '[', step.key.back()});
        } else {
            send(step.key);
        }
    }

    double millisecondsToLastByte() const { return millisecondsBetween(start_, lastByte_); }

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
    void send(std::string_view bytes) {
        if (write(master_, bytes.data(), bytes.size()) < 0) {
            std::perror("side_by_side: write");
        }
    }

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

// The instructions in the dumps that callgrind has written into directory since last asked.
class Dumps {
  public:
    explicit Dumps(std::string directory) : directory_(std::move(directory)) {}

    // A dump counts once it is whole: its totals come last.
    double takeNew() {
        double instructions = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(directory_)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with("callgrind.out") || taken_.contains(name)) {
                continue;
            }
            std::ifstream counts(entry.path());
            for (std::string line; std::getline(counts, line);) {
                if (line.starts_with("totals:")) {
                    instructions += std::stod(line.substr(line.find(':') + 1));
                    taken_.insert(name);
                    break;
                }
            }
        }
        return instructions;
    }

    void removeAll() {
        fs::remove_all(directory_);
        taken_.clear();
    }

  private:
    std::string directory_;
    std::set<std::string> taken_;
};

// What a run of a program measured: for the first frame and for each step of its script.
struct Run {
    double firstFrameMs = -1;          // exec to the last byte of the first frame
    long peakRssKb = 0;                // to the end
    std::vector<std::size_t> bytes;    // the first frame, then each step
    std::vector<double> instructions;  // under callgrind, likewise
};

// Runs the program's script, under callgrind when asked. `expected` (from an earlier run) says
// how many bytes each step writes, so that a short quiet ends it.
Run runSession(const Program& program, const std::string& directory, const Run& expected,
               const Patience& patience, bool callgrind) {
    std::vector<std::string> command;
    const std::string profiles = directory + "/profiles";
    if (callgrind) {
        fs::create_directories(profiles);
        command = {"/usr/bin/valgrind", "--tool=callgrind", "-q",
                   "--callgrind-out-file=" + profiles + "/callgrind.out",
                   "--dump-before=" + program.waitFunction};
    }
    command.insert(command.end(), program.command.begin(), program.command.end());
    Dumps dumps(profiles);
    Run run;
    const auto expectedBytes = [&expected](std::size_t step) {
        return step < expected.bytes.size() ? expected.bytes[step] : 1;
    };
    {
        Session session(command, directory);
        if (!session.started()) {
            return run;
        }
        run.bytes.push_back(session.readUntilQuiet(patience, expectedBytes(0)));
        run.firstFrameMs = session.millisecondsToLastByte();
        if (callgrind) {
            run.instructions.push_back(dumps.takeNew());
        }
        for (std::size_t k = 0; k < program.steps.size(); ++k) {
            session.perform(program.steps[k]);
            const bool last = k + 1 == program.steps.size();
            run.bytes.push_back(session.readUntilQuiet(patience, expectedBytes(k + 1)));
            if (last) {
                run.peakRssKb = session.waitForExit();
            }
            if (callgrind) {
                run.instructions.push_back(dumps.takeNew());
            }
        }
        if (program.steps.empty()) {
            run.peakRssKb = session.waitForExit();
        }
    }
    dumps.removeAll();
    return run;
}

// Instructions of a step of F2 for the floor: the curve and its cells, from a run with steps
// less one without.
double curveCellsPerStep(const std::string& curveCells, const std::string& directory) {
    const auto instructionsOf = [&](int steps) {
        Program program{"curve_cells", {curveCells, std::to_string(steps)}, "main", {}};
        const Run run = runSession(program, directory, {}, kSlow, true);
        double total = 0;
        for (double count : run.instructions) {
            total += count;
        }
        return total;
    };
    return (instructionsOf(kCurveSteps) - instructionsOf(0)) / kCurveSteps;
}

// ---- The scripts

// From f6's term field: Right, Down, Left and Up, onto and off term fields, all ten kinds of
// move the form has between its fields, by the final letters of the cursor keys.
constexpr std::string_view kMixedMoves = "CCBBDADBCA";  // ends on f7's A
constexpr std::string_view kTermMoves = "DCDCDCDCDC";   // onto f7's term and off it again

KeyCode keyCodeOf(char final) {
    switch (final) {
        case 'A':
            return kKeyUp;
        case 'B':
            return kKeyDown;
        case 'C':
            return kKeyRight;
        default:
            return kKeyLeft;
    }
}

void addMoves(std::vector<Step>& steps, std::string_view finals, Kind kind) {
    for (char final : finals) {
        steps.push_back({kind, std::string(1, final), true});
    }
}

Program editorProgram(const std::string& path, std::string name) {
    Program program{std::move(name), {path}, "poll", {}};
    std::vector<Step>& steps = program.steps;
    addMoves(steps, kMixedMoves, Kind::move);
    addMoves(steps, kTermMoves, Kind::termMove);
    steps.push_back({Kind::other, "\x1bOP"});  // F1
    steps.push_back({Kind::backFromF1, "\r"});
    steps.push_back({Kind::other, "\x1bOQ"});  // F2
    steps.push_back({Kind::choice, "a"});
    for (int step = 0; step < 5; ++step) {
        steps.push_back({Kind::step, "A", true});  // Up
    }
    steps.push_back({Kind::backFromF2, "\r"});
    steps.push_back({Kind::resize, "", false, 30, 100});
    steps.push_back({Kind::resize, "", false, kRows, kColumns});
    steps.push_back({Kind::other, "\x1b"});  // to the save question, after the chirps
    steps.push_back({Kind::quit, "\x1b"});
    return program;
}

// The floor shows the editor's screens for the moves, then ends at the lone Esc.
Program floorProgram(const std::string& path, const std::string& screens) {
    Program program{"floor", {path, screens}, "waitForKey*", {}};
    addMoves(program.steps, kMixedMoves, Kind::move);
    addMoves(program.steps, kTermMoves, Kind::termMove);
    program.steps.push_back({Kind::quit, "\x1b"});
    return program;
}

std::string floorScreensFor(const fs::path& definitions) {
    std::vector<KeyCode> keys;
    for (std::string_view moves : {kMixedMoves, kTermMoves}) {
        for (char final : moves) {
            keys.push_back(keyCodeOf(final));
        }
    }
    keys.push_back(kKeyEsc);  // so that the screen after the last move is kept
    return bench::floorScreens(bench::modelScreens(definitions, keys));
}

// The peer's form: the 65 fields of the form, each labelled with its name in quolivar-def
// and holding the text the form shows, one a row in a box of 20 rows that scrolls; its moves
// are Down and Up from field to field, ended with Enter (its OK button).
Program peerProgram(const std::string& peer, const DefinitionsRecord& record) {
    constexpr int kFormRows = 20;
    Program program{
        "dialog", {peer, "--form", "Werte", "0", "0", std::to_string(kFormRows)}, "poll", {}};
    int row = 1;
    for (int function = kFirstUserFunction; function <= kLastUserFunction; ++function) {
        for (int field = 1; field <= kFieldCount; ++field, ++row) {
            const std::string label = fieldName(formField(function, field));
            const std::string value = utf8FromCp437(blockText(record, function, field));
            for (const std::string& part :
                 {label, std::to_string(row), std::string("1"), value, std::to_string(row),
                  std::string("18"), std::string("42"), std::string("60")}) {
                program.command.push_back(part);
            }
        }
    }
    addMoves(program.steps, "BBABBBABAB", Kind::move);
    program.steps.push_back({Kind::quit, "\r"});
    return program;
}

// ---- The figures

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Measured {
    double startMs = 0;  // net of echo x, median
    double peakRssKb = 0;
    std::map<Kind, double> bytes;         // the mean of a step of the kind
    std::map<Kind, double> instructions;  // likewise
    bool counted = false;
};

std::map<Kind, double> meanByKind(const Program& program, const std::vector<double>& values) {
    std::map<Kind, double> sums;
    std::map<Kind, int> counts;
    for (std::size_t k = 0; k < values.size(); ++k) {
        const Kind kind = k == 0 ? Kind::firstFrame : program.steps[k - 1].kind;
        sums[kind] += values[k];
        ++counts[kind];
    }
    for (auto& [kind, sum] : sums) {
        sum /= counts[kind];
    }
    return sums;
}

// What a full redraw is measured against: the floor's first frame.
struct Row {
    const char* title;
    Kind kind;
    bool instructions;
    double scale;  // the unit's
    const char* unit;
    const char* goal;
};

constexpr Row kFigureRows[] = {
    {"bytes of the first frame", Kind::firstFrame, false, 1, "B", "<= 1.2x the floor"},
    {"instructions to the first frame", Kind::firstFrame, true, 1e6, "M", "<= 3.0x the floor"},
    {"a field move, mean of 10 mixed: bytes", Kind::move, false, 1, "B", "<= 1.05x the floor"},
    {"a field move, mean of 10 mixed: instructions", Kind::move, true, 1e3, "k",
     "<= 1.3x the floor"},
    {"a move onto or off a term field: bytes", Kind::termMove, false, 1, "B", ""},
    {"a move onto or off a term field: instructions", Kind::termMove, true, 1e3, "k",
     "<= 1.5x the floor"},
    {"back from F1: bytes", Kind::backFromF1, false, 1, "B", "<= 1.2x the floor's first frame"},
    {"back from F1: instructions", Kind::backFromF1, true, 1e3, "k", ""},
    {"back from F2: bytes", Kind::backFromF2, false, 1, "B", "<= 1.2x the floor's first frame"},
    {"back from F2: instructions", Kind::backFromF2, true, 1e3, "k", ""},
    {"a resize: bytes", Kind::resize, false, 1, "B", "<= 1.2x the floor's first frame"},
    {"F2, choosing a parameter: bytes", Kind::choice, false, 1, "B", ""},
    {"F2, choosing a parameter: instructions", Kind::choice, true, 1e3, "k", "<= 20 k"},
    {"F2, a step: bytes", Kind::step, false, 1, "B", ""},
    {"F2, a step: instructions", Kind::step, true, 1e3, "k", "<= 1.5x the floor's curve and cells"},
    {"quit: bytes", Kind::quit, false, 1, "B", "<= 40 B"},
    {"quit: instructions", Kind::quit, true, 1e3, "k", "<= 30 k"},
};

std::string ratio(double value, double base) {
    if (value <= 0 || base <= 0) {
        return "";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", value / base);
    return text;
}

double valueOf(const Measured& measured, Kind kind, bool instructions) {
    const std::map<Kind, double>& values = instructions ? measured.instructions : measured.bytes;
    const auto found = values.find(kind);
    return found == values.end() ? 0 : found->second;
}

// The floor's figure a row of the editor is held against: the same kind; for a full redraw
// the bytes of its first frame; for F2's step its curve and cells.
double floorValue(const Measured& floor, const Row& row, double curveCells) {
    switch (row.kind) {
        case Kind::backFromF1:
        case Kind::backFromF2:
        case Kind::resize:
            return row.instructions ? 0 : valueOf(floor, Kind::firstFrame, false);
        case Kind::step:
            return row.instructions ? curveCells : 0;
        default:
            return valueOf(floor, row.kind, row.instructions);
    }
}

std::string figure(const Measured& measured, const Row& row) {
    const double value = valueOf(measured, row.kind, row.instructions);
    if (value <= 0) {
        return "";
    }
    char text[32];
    std::snprintf(text, sizeof text, row.scale == 1 ? "%.1f" : "%.3g", value / row.scale);
    return text;
}

void printTable(const std::vector<Program>& programs, const std::vector<Measured>& measured,
                std::size_t floorAt, std::size_t peerAt, double curveCells) {
    std::printf("| figure |");
    for (std::size_t k = floorAt; k < programs.size(); ++k) {
        std::printf(" %s |", programs[k].name.c_str());
        if (k > peerAt) {
            std::printf(" to floor | to dialog |");
        }
    }
    std::printf(" goal |\n|---|");
    for (std::size_t k = floorAt; k < programs.size(); ++k) {
        std::printf(k > peerAt ? "---:|---:|---:|" : "---:|");
    }
    std::printf("---|\n");
    const auto line = [&](const char* title, const std::vector<std::string>& cells,
                          const char* goal) {
        std::printf("| %s |", title);
        for (const std::string& cell : cells) {
            std::printf(" %s |", cell.c_str());
        }
        std::printf(" %s |\n", goal);
    };
    std::vector<std::string> cells;
    const auto timeAndMemory = [&](const char* title, double Measured::*value, const char* format,
                                   const char* goal, bool toFloor) {
        cells.clear();
        for (std::size_t k = floorAt; k < programs.size(); ++k) {
            char text[32];
            std::snprintf(text, sizeof text, format, measured[k].*value);
            cells.emplace_back(text);
            if (k > peerAt) {
                cells.push_back(toFloor ? ratio(measured[k].*value, measured[floorAt].*value) : "");
                cells.push_back(ratio(measured[k].*value, measured[peerAt].*value));
            }
        }
        line(title, cells, goal);
    };
    timeAndMemory("exec to first frame, ms, net of echo x (median)", &Measured::startMs, "%.2f", "",
                  true);
    timeAndMemory("peak RSS, KiB (median)", &Measured::peakRssKb, "%.0f", "<= 0.85x dialog", true);
    for (const Row& row : kFigureRows) {
        if (row.instructions && !measured[floorAt].counted) {
            continue;
        }
        cells.clear();
        for (std::size_t k = floorAt; k < programs.size(); ++k) {
            cells.push_back(figure(measured[k], row));
            if (k > peerAt) {
                const double value = valueOf(measured[k], row.kind, row.instructions);
                cells.push_back(ratio(value, floorValue(measured[floorAt], row, curveCells)));
                cells.push_back(
                    ratio(value, valueOf(measured[peerAt], row.kind, row.instructions)));
            }
        }
        char title[96];
        std::snprintf(title, sizeof title, "%s, %s", row.title, row.unit);
        line(title, cells, row.goal);
    }
    if (measured[floorAt].counted) {
        std::printf("\nThe floor's curve and cells of an F2 step: %.1f k instructions.\n",
                    curveCells / 1e3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> editors;
    std::string floor;
    std::string peer;
    std::string curveCells;
    int runs = 40;
    bool callgrind = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--editor" && i + 1 < argc) {
            editors.push_back(fs::absolute(argv[++i]).string());
        } else if (option == "--floor" && i + 1 < argc) {
            floor = fs::absolute(argv[++i]).string();
        } else if (option == "--peer" && i + 1 < argc) {
            peer = argv[++i];
        } else if (option == "--curve-cells" && i + 1 < argc) {
            curveCells = fs::absolute(argv[++i]).string();
        } else if (option == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (option == "--no-callgrind") {
            callgrind = false;
        } else {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
    }
    if (editors.empty() || floor.empty() || peer.empty() || curveCells.empty()) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    std::string directory = "/tmp/quolivar-side-by-side-XXXXXX";
    if (mkdtemp(directory.data()) == nullptr) {
        std::perror("side_by_side: mkdtemp");
        return 1;
    }
    // A real file: the presets, saved.
    const fs::path definitions = fs::path(directory) / kDefinitionsFileName;
    DefinitionsRecord record;
    fillDefaults(record);
    if (!saveDefinitions(definitions, record)) {
        std::fprintf(stderr, "side_by_side: cannot write %s\n", definitions.c_str());
        return 1;
    }
    const std::string screens = directory + "/floor-screens";
    std::ofstream(screens, std::ios::binary) << floorScreensFor(definitions);

    std::vector<Program> programs = {
        {"echo x", {"/bin/echo", "x"}, "main", {}},
        floorProgram(floor, screens),
        peerProgram(peer, record),
    };
    const std::size_t floorAt = 1;
    const std::size_t peerAt = 2;
    for (std::size_t k = 0; k < editors.size(); ++k) {
        programs.push_back(editorProgram(
            editors[k], editors.size() == 1 ? "editor" : "editor " + std::to_string(k + 1)));
    }
    // A first run of each learns the bytes of each step, and warms the caches.
    std::vector<Run> expected;
    for (const Program& program : programs) {
        expected.push_back(runSession(program, directory, {}, kSlow, false));
    }
    std::vector<std::vector<Run>> timed(programs.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t which = (k + static_cast<std::size_t>(run)) % programs.size();
            timed[which].push_back(
                runSession(programs[which], directory, expected[which], kTimed, false));
        }
    }
    std::printf("%d interleaved runs in an %d x %d pseudo-terminal, TERM=xterm-256color, on %s\n\n",
                runs, kColumns, kRows, kDefinitionsFileName);
    std::vector<Measured> measured(programs.size());
    for (std::size_t k = floorAt; k < programs.size(); ++k) {
        std::vector<double> starts;
        std::vector<double> peaks;
        for (std::size_t run = 0; run < timed[k].size(); ++run) {
            starts.push_back(timed[k][run].firstFrameMs - timed[0][run].firstFrameMs);
            peaks.push_back(static_cast<double>(timed[k][run].peakRssKb));
        }
        measured[k].startMs = median(starts);
        measured[k].peakRssKb = median(peaks);
        const std::vector<std::size_t>& bytes = expected[k].bytes;
        measured[k].bytes =
            meanByKind(programs[k], std::vector<double>(bytes.begin(), bytes.end()));
        if (callgrind) {
            const Run counted = runSession(programs[k], directory, expected[k], kSlow, true);
            measured[k].instructions = meanByKind(programs[k], counted.instructions);
            measured[k].counted = true;
        }
    }
    const double curve = callgrind ? curveCellsPerStep(curveCells, directory) : 0;
    fs::remove_all(directory);
    printTable(programs, measured, floorAt, peerAt, curve);
    std::vector<double> echoPeaks;
    for (const Run& run : timed[0]) {
        echoPeaks.push_back(static_cast<double>(run.peakRssKb));
    }
    std::printf("Peak RSS of echo x, the floor of that figure: %.0f KiB.\n", median(echoPeaks));
    return 0;
}
