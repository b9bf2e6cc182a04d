// The floor program against the editor's model: after every key of a script of moves, the
// terminal shows the model's screen cell for cell, with the cursor where the editor puts it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "model_screens.h"
#include "pty_session.h"
#include "record/definitions_record.h"
#include "shown_screen.h"
#include "test_files.h"

namespace quolivar::testing {
namespace {

using e2e::PtySession;

TEST(Floor, ShowsTheEditorsScreensCellForCell) {
    TemporaryDirectory directory("quolivar-floor");
    const std::filesystem::path definitions = directory.path() / "mirelvax.def";
    DefinitionsRecord record;
    fillDefaults(record);
    writeFileBytes(definitions,
                   std::vector<std::uint8_t>(record.bytes.begin(), record.bytes.end()));
    // The moves of bench/side_by_side: every kind between the fields, onto and off the terms.
    const std::vector<std::pair<const char*, KeyCode>> moves = {
        {"Right", kKeyRight}, {"Right", kKeyRight}, {"Down", kKeyDown}, {"Down", kKeyDown},
        {"Left", kKeyLeft},   {"Up", kKeyUp},       {"Left", kKeyLeft}, {"Down", kKeyDown},
        {"Right", kKeyRight}, {"Up", kKeyUp},       {"Left", kKeyLeft}, {"Right", kKeyRight},
        {"Left", kKeyLeft},   {"Right", kKeyRight}, {"Down", kKeyDown}, {"Right", kKeyRight},
    };
    std::vector<KeyCode> keys;
    for (const auto& move : moves) {
        keys.push_back(move.second);
    }
    keys.push_back(kKeyEsc);  // so that the screen after the last move is kept
    const std::vector<TextScreen> screens = bench::modelScreens(definitions, keys);
    ASSERT_EQ(screens.size(), keys.size());
    const std::filesystem::path screensFile = directory.path() / "screens";
    std::ofstream(screensFile, std::ios::binary) << bench::floorScreens(screens);

    e2e::SessionOptions options;
    options.command = {QUOLIVAR_FLOOR, screensFile.string()};
    PtySession session(options);
    const e2e::ShownStyle style{ColourMode::nearest256, GlyphEncoding::utf8};
    for (std::size_t step = 0; step < screens.size(); ++step) {
        SCOPED_TRACE(step == 0 ? std::string("the first frame") : moves[step - 1].first);
        const TextScreen& screen = screens[step];
        const std::optional<ScreenPlace> cursor = shownCursorPlace(screen);
        const std::pair<int, int> place{cursor ? cursor->row - 1 : 0,
                                        cursor ? cursor->column - 1 : 0};
        session.waitFor([&] {
            return e2e::screenMismatch(session.terminal(), screen, style).empty() &&
                   session.cursorVisible() == cursor.has_value() &&
                   (!cursor || session.cursorPosition() == place);
        });
        ASSERT_EQ(e2e::screenMismatch(session.terminal(), screen, style), "");
        EXPECT_EQ(session.cursorVisible(), cursor.has_value());
        EXPECT_TRUE(!cursor || session.cursorPosition() == place);
        if (step < moves.size()) {
            session.sendKey(moves[step].first);
        }
    }
    session.sendKey("Esc");
    const std::optional<e2e::ExitStatus> status = session.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited && status->code == 0);
    EXPECT_FALSE(session.alternateScreen());
}

}  // namespace
}  // namespace quolivar::testing
