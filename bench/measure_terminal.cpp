// Measures a full-screen program in a pseudo-terminal, as a user's terminal would run it:
// time to the first complete frame, CPU used while idle, bytes and time for an update, and
// for the plot preview and one step of a parameter in it.
// Usage: measure_terminal [--probe PATH] [--editor PATH]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "pty_session.h"

namespace {

using quolivar::e2e::PtySession;
using quolivar::e2e::SessionOptions;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct Figure {
    std::string name;
    double value;
    std::string unit;
    double goal;  // upper bound; 0 when there is none
};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// User and system CPU time of a process in seconds, from /proc/PID/stat.
double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 14; ++i) {
        fields >> field;
    }
    long user = 0;
    long system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Starts the program and waits for readyText, which its first frame shows last.
double startToFirstFrame(std::unique_ptr<PtySession>& session, const SessionOptions& options,
                         std::string_view readyText) {
    auto start = Clock::now();
    session = std::make_unique<PtySession>(options);
    if (!session->waitForText(readyText, milliseconds(10'000))) {
        return -1;
    }
    return millisecondsSince(start);
}

// Percent of one core used while nothing happens.
double idleCpuPercent(PtySession& session, int seconds) {
    session.waitUntilStable();
    double before = cpuSeconds(session.pid());
    auto start = Clock::now();
    session.waitUntilStable(milliseconds(seconds * 1000 + 100), milliseconds(seconds * 1000));
    double elapsed = millisecondsSince(start) / 1000;
    return 100 * (cpuSeconds(session.pid()) - before) / elapsed;
}

// Bytes written to the terminal for the update that a key causes.
double bytesForKey(PtySession& session, std::string_view key) {
    session.waitUntilStable();
    std::size_t before = session.bytesWritten();
    session.sendKey(key);
    session.waitUntilStable();
    return static_cast<double>(session.bytesWritten() - before);
}

// Time from sending a key until the text it shows is on the screen.
double keyToUpdate(PtySession& session, std::string_view key, std::string_view shownText) {
    session.waitUntilStable();
    auto start = Clock::now();
    session.sendKey(key);
    return session.waitForText(shownText) ? millisecondsSince(start) : -1;
}

std::vector<Figure> measureProbe(const std::string& probe) {
    SessionOptions options;
    options.command = {probe};
    options.environment = {{"LANG", "C.UTF-8"}};
    std::unique_ptr<PtySession> session;
    std::vector<Figure> figures;
    figures.push_back(
        {"console: start to first frame", startToFirstFrame(session, options, "Bereit"), "ms", 0});
    figures.push_back(
        {"console: CPU while idle for 5 s", idleCpuPercent(*session, 5), "% of a core", 1});
    figures.push_back(
        {"console: bytes for one field's colours", bytesForKey(*session, "F2"), "bytes", 64});
    figures.push_back(
        {"console: key to flushed update", keyToUpdate(*session, "a", "Taste: 97"), "ms", 0});
    return figures;
}

// The editor in an empty directory: the presets' form, first start to its status line.
std::vector<Figure> measureEditor(const std::string& editor) {
    std::string directory = "/tmp/quolivar-measure-XXXXXX";
    if (mkdtemp(directory.data()) == nullptr) {
        return {};
    }
    SessionOptions options;
    options.command = {std::filesystem::absolute(editor).string()};  // run from directory
    options.workingDirectory = directory;
    options.environment = {{"LANG", "C.UTF-8"}};
    std::unique_ptr<PtySession> session;
    std::vector<double> starts;
    for (int run = 0; run < 5; ++run) {
        starts.push_back(startToFirstFrame(session, options, "Cursortasten:Auswahl"));
    }
    std::sort(starts.begin(), starts.end());
    std::vector<Figure> figures;
    figures.push_back({"editor: start to first form (median of 5)", starts[2], "ms", 20});
    figures.push_back({"editor: key to next field (Right)",
                       keyToUpdate(*session, "Right", "Parameters A"), "ms", 2});
    figures.push_back(
        {"editor: bytes for a move (Right)", bytesForKey(*session, "Right"), "bytes", 100});
    figures.push_back({"editor: key to plot preview (F2)",
                       keyToUpdate(*session, "F2", "andere Taste"), "ms", 20});
    figures.push_back(
        {"editor: bytes for a parameter choice (A)", bytesForKey(*session, "a"), "bytes", 0});
    figures.push_back(
        {"editor: bytes for a parameter step (Up)", bytesForKey(*session, "Up"), "bytes", 4096});
    session.reset();
    std::filesystem::remove_all(directory);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Figure> figures;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view option = argv[i];
        if (option == "--probe") {
            auto probe = measureProbe(argv[i + 1]);
            figures.insert(figures.end(), probe.begin(), probe.end());
        } else if (option == "--editor") {
            auto editor = measureEditor(argv[i + 1]);
            figures.insert(figures.end(), editor.begin(), editor.end());
        } else {
            std::fprintf(stderr, "measure_terminal: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    bool allMet = true;
    for (const Figure& f : figures) {
        bool met = f.goal == 0 || (f.value >= 0 && f.value < f.goal);
        allMet = allMet && met;
        std::printf("%-45s %10.2f %-12s", f.name.c_str(), f.value, f.unit.c_str());
        if (f.goal > 0) {
            std::printf(" goal < %g: %s", f.goal, met ? "met" : "MISSED");
        }
        std::printf("\n");
    }
    return allMet ? 0 : 1;
}
