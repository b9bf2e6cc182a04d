// Whether ALSA is worth loading: only where a card's PCM device or a configured route exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "terminal/alsa_output.h"
#include "test_files.h"

namespace quolivar::testing {
namespace {

namespace fs = std::filesystem;

struct RouteCase {
    std::string name;
    std::vector<std::string> files;  // made below the root; a trailing '/' makes a folder
    bool mayExist;
};

// The case's name stands for it in test names and failures, which stay the same from build
// to build.
void PrintTo(const RouteCase& route, std::ostream* out) {
    *out << route.name;
}

class SoundRoutesTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(SoundRoutesTest, FollowsCardsAndConfiguration) {
    const TemporaryDirectory root("sound-routes");
    for (const std::string& file : GetParam().files) {
        const fs::path path = root.path() / file;
        fs::create_directories(file.ends_with('/') ? path : path.parent_path());
        if (!file.ends_with('/')) {
            writeFileBytes(path, {'#'});
        }
    }
    const SoundRoutes routes{root.path() / "dev/snd",
                             {root.path() / "etc/asound.conf", root.path() / "etc/alsa/conf.d",
                              root.path() / "home/.asoundrc"}};
    EXPECT_EQ(soundRouteMayExist(routes), GetParam().mayExist);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, SoundRoutesTest,
    ::testing::Values(RouteCase{"nothing", {}, false},
                      RouteCase{"cardWithoutPcm", {"dev/snd/controlC0", "dev/snd/seq"}, false},
                      RouteCase{"cardPcm", {"dev/snd/controlC0", "dev/snd/pcmC0D0p"}, true},
                      RouteCase{"systemConfiguration", {"etc/asound.conf"}, true},
                      RouteCase{"emptyConfFolder", {"etc/alsa/conf.d/"}, false},
                      RouteCase{"hiddenOnlyInConfFolder", {"etc/alsa/conf.d/.keep"}, false},
                      RouteCase{"soundServerRoute", {"etc/alsa/conf.d/99-server.conf"}, true},
                      RouteCase{"userConfiguration", {"home/.asoundrc"}, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quolivar::testing
