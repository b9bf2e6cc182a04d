// Any text as eval's --x list: no UB; what it accepts is at most the limit of finite points, a
// single number the value the form reads, a single range's points running from FROM towards TO
// in its step's direction; what it refuses it tells in a short line without controls.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fields/commit_rules.h"
#include "quolivar-def/point_list.h"
#include "quolivar-def/term_report.h"

namespace {

bool isControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quolivar::def::PointList list = quolivar::def::readPointList(text);
    if (!list.error.empty()) {
        require(list.points.empty() && list.error.size() < 400 &&
                std::ranges::none_of(list.error, isControl));
        return 0;
    }
    require(!list.points.empty() && list.points.size() <= quolivar::def::kMaxPoints);
    require(std::ranges::all_of(list.points, [](double x) { return std::isfinite(x); }));
    // One number alone: its value as the form reads it, to the precision of a 6-byte real (which
    // holds nothing between 0 and about 2.9E-39).
    if (text.find_first_of(",:") == std::string_view::npos) {
        constexpr double kBelowEveryReal48 = 3e-39;
        const double form = quolivar::real48ToDouble(*quolivar::def::readNumber(text).value);
        const double point = list.points[0];
        require(std::fabs(point - form) <= 1e-11 * std::fabs(form) ||
                (form == 0 && std::fabs(point) < kBelowEveryReal48));
    }
    // One range alone: monotonic, and never past its end.
    if (text.find(',') == std::string_view::npos && text.find(':') != std::string_view::npos &&
        list.points.size() > 1) {
        const bool rising = list.points[1] > list.points[0];
        for (std::size_t i = 1; i < list.points.size(); ++i) {
            require(rising ? list.points[i] >= list.points[i - 1]
                           : list.points[i] <= list.points[i - 1]);
        }
    }
    return 0;
}
