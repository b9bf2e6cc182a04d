// Runs the real quolivar-def eval and plot on real files: the value table, the SVG read back
// through an XML parser, and the SVG of a preset drawn by a real renderer.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plot/plot.h"
#include "quolivar_def.h"
#include "record/definitions_file.h"
#include "svg_reading.h"
#include "test_files.h"

namespace quolivar::testing {
namespace {

namespace fs = std::filesystem;

class FunctionCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fillDefaults(record_);
        save();
    }
    void save() { ASSERT_TRUE(saveDefinitions(directory_ / kDefinitionsFileName, record_).ok()); }

    // Runs the program with the temporary directory as its working directory, so relative names in
    // the arguments, and the default file, are found there.
    ProgramRun run(const std::vector<std::string>& arguments, std::string_view input = {}) {
        return runQuolivarDef(arguments, input, {.directory = directory_});
    }

    DefinitionsRecord record_;
    TemporaryDirectory temporary_{"function-commands"};
    // Initialised from temporary_, so it has to stay declared after it; members are initialised in
    // the order of declaration.
    const fs::path directory_ = temporary_.path();
};

// X+X+...+X+10: 40 characters, 29 at x = 1.
std::string fortyCharacters() {
    std::string term = "X";
    // One X and 18 times "+X" are 37 characters, and "+10" makes 40. At x = 1 the 19 X's and the
    // 10 add up to 29.
    for (int i = 0; i < 18; ++i) {
        term += "+X";
    }
    return term + "+10";
}

TEST_F(FunctionCommandsTest, EvalPrintsTheValueTable) {
    const std::string kFortyCharacters = fortyCharacters();
    // Guards the helper: a term of another length would no longer test the limit.
    ASSERT_EQ(kFortyCharacters.size(), kTermCapacity);
    struct Case {
        std::vector<std::string> arguments;
        std::string table;
    };
    // The minus sign binds tighter than the power, so -X^2 at 3 is (-3)^2 = 9. Integer division
    // cuts towards zero: f8 at 7 is 21 DIV 5 = 4, at -7 it is -4. With B given as 4, f9 is 21 MOD
    // 4 = 1. A point without a value prints "-" and does not fail the command.
    const Case cases[] = {
        {{"eval", "X^2", "--x", "0,1.5,-2"}, "X\tf(X)\n0\t0\n1.5\t2.25\n-2\t4\n"},
        // undefined points, and the range form
        {{"eval", "1/X", "--x", "-1:1:1"}, "X\tf(X)\n-1\t-1\n0\t-\n1\t1\n"},
        {{"eval", "SQRT(X)+LN(X)", "--x", "-1,0,1"}, "X\tf(X)\n-1\t-\n0\t-\n1\t1\n"},
        // parameters are 1 unless given
        {{"eval", "A*X+B-C*D", "--x", "3"}, "X\tf(X)\n3\t3\n"},
        {{"eval", "A*X+B", "-A", "2", "-B", "-1", "--x", "3"}, "X\tf(X)\n3\t5\n"},
        // a term that starts with a minus sign is given after a blank, or after "--"
        {{"eval", " -X^2", "--x", "3"}, "X\tf(X)\n3\t9\n"},
        {{"eval", "--x", "3", "--", "-X^2"}, "X\tf(X)\n3\t9\n"},
        // small letters as the form takes them, and the form's 40 characters, blanks behind
        // them not counted
        {{"eval", "a*x+sqr(b)", "--x", "3", "-B", "2"}, "X\tf(X)\n3\t7\n"},
        {{"eval", kFortyCharacters + "   ", "--x", "1"}, "X\tf(X)\n1\t29\n"},
        // a stored function with its defaults, from the file named or from mirelvax.def
        {{"eval", "f8", "--x", "7,-7"}, "X\tf8(X)\n7\t4\n-7\t-4\n"},  // 3X DIV 5
        {{"eval", "--file", "mirelvax.def", "f9", "--x", "7", "-B", "4"},
         "X\tf9(X)\n7\t1\n"},  // 3X MOD 4
    };
    for (const Case& c : cases) {
        const ProgramRun outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, 0) << c.arguments[1] << outcome.err;
        EXPECT_EQ(outcome.out, c.table) << c.arguments[1];
        EXPECT_EQ(outcome.err, "") << c.arguments[1];
    }
}

// A range's points are FROM + i * STEP in decimal: the point meant as 0 is 0, not 4.5E-13,
// and every point prints as the decimal it is.
TEST_F(FunctionCommandsTest, EvalComputesARangesPointsInDecimal) {
    // The bounds are given twice: as the text for the command line, and as whole numbers from
    // which the expected table is worked out, so that no rounding adds up in the test itself.
    struct Case {
        std::string range;
        int from;  // in units of 10^-decimals
        int to;
        int step;
        int decimals;
    };
    // The ranges go up and down, straddle 0, and have blanks around the colons. From 0 in steps of
    // 0.3 the last point is 0.9, hence 9 and not 10 for the end. In the hex case $FFFFFFFE is -2,
    // so the step is 0.01 from -0.1 to 0.1.
    const Case kCases[] = {
        {"-2:2:0.1", -20, 20, 1, 1},
        {"2:-2:-0.1", 20, -20, -1, 1},
        {"-0.3:0.3:0.001", -300, 300, 1, 3},
        {"-1E-2 : 1E-2 : 1E-3", -10, 10, 1, 3},
        {"0:1:0.3", 0, 9, 3, 1},  // 1 is not reached
        // the form's exponents in hex: $FFFFFFFF is -1
        {"-1E$FFFFFFFF:1e-1:1E$FFFFFFFE", -10, 10, 1, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.range);
        const ProgramRun outcome = run({"eval", "1/X", "--x", c.range});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        std::string expected = "X\tf(X)\n";
        // Becomes 10 to the power of decimals, which turns whole units back into the value of x.
        int scale = 1;
        for (int i = 0; i < c.decimals; ++i) {
            scale *= 10;
        }
        // The sign of the step decides which way the end is compared, so falling ranges run
        // through the same loop.
        for (int units = c.from; c.step > 0 ? units <= c.to : units >= c.to; units += c.step) {
            char x[32];
            std::snprintf(x, sizeof x, "%.12g", static_cast<double>(units) / scale);
            char value[32];
            // 1/x with x = units / scale is scale / units: 5 units at scale 10 are x = 0.5 and the
            // value 2. At 0 units the quotient is not used; the table shows "-" there.
            std::snprintf(value, sizeof value, "%.12g", static_cast<double>(scale) / units);
            expected += std::string(x) + "\t" + (units == 0 ? "-" : value) + "\n";
        }
        EXPECT_EQ(outcome.out, expected);
    }
}

// "0,5" is a valid list of two points and is computed as one. The hint goes to the error output,
// so the table stays fit for a pipe and the status stays 0.
TEST_F(FunctionCommandsTest, EvalTellsOfAListThatLooksLikeADecimalComma) {
    const ProgramRun outcome = run({"eval", "X", "--x", "0,5"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "X\tf(X)\n0\t0\n5\t5\n");
    EXPECT_EQ(outcome.err,
              "quolivar-def: Hinweis: --x \"0,5\" sind zwei Punkte, 0 und 5; eine Dezimalzahl "
              "schreibt sich mit Punkt: 0.5\n");
    // None of these can be taken for a single decimal with a comma: a second item that has a point
    // itself, three items, a range followed by a point, and a proper decimal. They must draw no
    // hint.
    for (const char* list : {"0,1.5", "0,5,7", "-1:1:1,5", "0.5"}) {
        EXPECT_EQ(run({"eval", "X", "--x", list}).err, "") << list;
    }
}

TEST_F(FunctionCommandsTest, EvalWithoutAListGoesFromMinusFiveToFiveInHalves) {
    const ProgramRun outcome = run({"eval", "f6"});
    EXPECT_EQ(outcome.status, 0);
    std::vector<std::string> lines;
    // Splits the output at its newlines and counts on one after the last line too; the next search
    // starts just behind the newline found.
    for (std::size_t start = 0; start < outcome.out.size();) {
        const std::size_t end = outcome.out.find('\n', start);
        lines.push_back(outcome.out.substr(start, end - start));
        start = end + 1;
    }
    // The header and 21 points, since -5 to 5 in halves is 20 steps.
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0], "X\tf6(X)");
    EXPECT_EQ(lines[1].substr(0, 3), "-5\t");
    EXPECT_EQ(lines[11], "0\t0");
    ASSERT_EQ(lines[13].substr(0, 2), "1\t");
    // With all parameters at 1, f6 is sin(sqr(sin x)). The tolerance allows for the rounding of
    // the printed digits.
    EXPECT_NEAR(std::stod(lines[13].substr(2)), std::sin(std::pow(std::sin(1.0), 2)), 1e-11);
    EXPECT_EQ(lines[21].substr(0, 2), "5\t");
}

TEST_F(FunctionCommandsTest, RejectedTermIsExplained) {
    const ProgramRun outcome = run({"eval", "sin(x"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              "quolivar-def: Term abgelehnt: schließende Klammer fehlt (Stelle 6)\n"
              "  SIN(X\n"
              "       ^\n");
    // The form's limit, in its words.
    const ProgramRun tooLong = run({"eval", fortyCharacters() + "0"});
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_EQ(tooLong.err, "quolivar-def: Term abgelehnt: länger als 40 Zeichen\n");
    // A stored term is explained the same way, for eval and plot.
    setTerm(record_, 7, "A*SQR("_cp437);
    save();
    EXPECT_EQ(run({"eval", "f7"}).status, 1);
    const ProgramRun plot = run({"plot", "f7", "--svg", "out.svg"});
    EXPECT_EQ(plot.status, 1);
    EXPECT_NE(plot.err.find("Term abgelehnt: Operand fehlt (Stelle 7)"), std::string::npos);
    EXPECT_FALSE(fs::exists(directory_ / "out.svg"));
}

TEST_F(FunctionCommandsTest, WrongArgumentsAndUnreadableFiles) {
    const std::vector<std::string> usage[] = {
        {"eval"},
        {"eval", "X", "Y"},
        {"eval", "X", "--x"},
        {"eval", "X", "--x", "1:0:1"},
        {"eval", "X", "--x", "0:1:0"},
        {"eval", "X", "--x", "0:1e9:1"},
        {"eval", "X", "--x", "1,,2"},
        {"eval", "X", "--x", "0:1"},
        {"eval", "X", "-A", "zwei"},
        {"eval", "X", "--frei"},
        {"plot", "f6"},
        {"plot", "--svg", "out.svg"},
        {"plot", "f6", "--svg", "out.svg", "-D", "1,5"},
        // No function of the file: f6 to f10 have terms, and with a file only they count.
        {"eval", "f11"},
        {"eval", "--file", "mirelvax.def", "X"},
        {"plot", "X", "--svg", "out.svg"},
        {"plot", "f11", "--svg", "out.svg"},
    };
    for (const std::vector<std::string>& arguments : usage) {
        const ProgramRun outcome = run(arguments);
        EXPECT_EQ(outcome.status, 2) << arguments.back();
        EXPECT_NE(outcome.err, "") << arguments.back();
    }
    const std::vector<std::string> failing[] = {
        {"eval", "--file", "fehlt.def", "f6"},
        {"plot", "--file", "fehlt.def", "f6", "--svg", "out.svg"},
    };
    for (const std::vector<std::string>& arguments : failing) {
        const ProgramRun outcome = run(arguments);
        EXPECT_EQ(outcome.status, 1) << arguments[1] << " " << arguments[2];
        EXPECT_NE(outcome.err, "") << arguments[1];
    }
    EXPECT_FALSE(fs::exists(directory_ / "out.svg"));
}

// The plot that the editor's preview draws, for comparing with the SVG.
Plot expectedPlot(const DefinitionsRecord& record, int function, ParameterValues parameters) {
    // The parameters come in apart from the record, so a test can replace one as -B does on the
    // command line, while term and frame are still those stored.
    return plotTerm(term(record, function), parameters, plotFrame(record, function));
}

TEST_F(FunctionCommandsTest, PlotWritesThePreviewAsSvg) {
    const ProgramRun outcome = run({"plot", "f6", "--svg", "f6.svg"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // The SVG is parsed and compared by content, so its layout may change without breaking the
    // test.
    const std::optional<SvgPlot> svg = readSvgPlot(fileText(directory_ / "f6.svg"));
    ASSERT_TRUE(svg);
    EXPECT_EQ(svg->title, "f6(x)=A*SIN(B*SQR(SIN(C*X)))");
    // The second text is the parameter line. at() throws when there are fewer texts, where plain
    // indexing would be undefined.
    EXPECT_EQ(svg->texts.at(1), "A=1.000 B=1.000 C=1.000 D=1.000");
    EXPECT_EQ(svg->curve, svgPointsOf(expectedPlot(record_, 6, {1, 1, 1, 1}).curve));
    EXPECT_EQ(svg->axes.size(), 2u);

    // To standard output, with a parameter given, from a file named.
    const ProgramRun piped =
        run({"plot", "--file", "mirelvax.def", "f10", "-B", "3", "--svg", "-"});
    EXPECT_EQ(piped.status, 0);
    const std::optional<SvgPlot> tenth = readSvgPlot(piped.out);
    ASSERT_TRUE(tenth);
    ParameterValues parameters = parameterDefaults(record_, 10);
    // This array counts from 0, so B is 1 here, while the record's setters count from 1.
    parameters[1] = 3;
    EXPECT_EQ(tenth->curve, svgPointsOf(expectedPlot(record_, 10, parameters).curve));
}

TEST_F(FunctionCommandsTest, PlotWithoutCurveSaysWhyAndStillDrawsTheAxes) {
    setTerm(record_, 8, "SQRT(-1-X*X)"_cp437);
    save();
    const ProgramRun outcome = run({"plot", "f8", "--svg", "-"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "quolivar-def: Hinweis: Im Bild nirgends definiert\n");
    const std::optional<SvgPlot> svg = readSvgPlot(outcome.out);
    ASSERT_TRUE(svg);
    EXPECT_TRUE(svg->curve.empty());
    EXPECT_EQ(svg->axes.size(), 2u);
}

TEST_F(FunctionCommandsTest, PlotReplacesOnlyARegularFile) {
    const fs::path out = directory_ / "out.svg";
    // An ordinary file with other content, which the plot must replace; afterwards it has to parse
    // as SVG.
    writeFileBytes(out, {'o', 'l', 'd'});
    EXPECT_EQ(run({"plot", "f6", "--svg", "out.svg"}).status, 0);
    EXPECT_TRUE(readSvgPlot(fileText(out)));

    // Opening a pipe for writing waits until somebody reads it, so the command has to look at what
    // the name stands for before it opens it, or this test would hang.
    ASSERT_EQ(::mkfifo((directory_ / "fifo").c_str(), 0600), 0);
    fs::create_directory(directory_ / "folder");
    // A link whose target exists but is a device, to show that the target counts and not just the
    // name.
    fs::create_symlink("/dev/null", directory_ / "null");
    for (const char* name : {"fifo", "folder", "null"}) {
        const ProgramRun outcome = run({"plot", "f6", "--svg", name});
        EXPECT_EQ(outcome.status, 1) << name;
        EXPECT_NE(outcome.err.find("nicht gespeichert"), std::string::npos) << name;
    }
    // The refused targets must still be what they were; replacing by rename could have turned the
    // pipe into a file.
    EXPECT_TRUE(fs::is_fifo(directory_ / "fifo"));
    EXPECT_TRUE(fs::is_empty(directory_ / "folder"));
    // Nothing half written stays behind, whatever failed.
    std::size_t entries = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_)) {
        (void)entry;
        // Counting the entries also catches temporary files, whatever their names.
        ++entries;
    }
    EXPECT_EQ(entries, 5u);  // mirelvax.def, out.svg, fifo, folder, null
}

// --- the SVG of a preset, drawn by rsvg-convert ----------------------------------------

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // row by row

    // Four bytes a pixel in the order red, green, blue, alpha. In an image 10 wide, (3, 2) starts
    // at (2 * 10 + 3) * 4 = 92. The range is not checked, so the caller has to know the image's
    // size first.
    const std::uint8_t* at(int x, int y) const {
        return &rgba[static_cast<std::size_t>((y * width + x) * 4)];
    }
};

// Reads the whole image as RGBA whatever the PNG stores, and gives nothing when either step of the
// reading fails.
std::optional<Image> readPng(const fs::path& file) {
    png_image png{};
    // libpng's simplified interface compares this field, so it must be set before the first call.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str())) {
        return std::nullopt;
    }
    // Set after the header is read and before the buffer is sized, because PNG_IMAGE_SIZE depends
    // on the format as well as on width and height.
    png.format = PNG_FORMAT_RGBA;
    Image image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    // No background colour, and a row stride of 0 for rows without gaps, which is what at()
    // reckons with.
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

// The curve is drawn dark blue on white, the axes black.
bool bluish(const std::uint8_t* pixel) {
    // Compares differences, so that pixels softened at the edge of the line still count. White
    // fails because red is as strong as blue, black because blue is too weak. The bytes are
    // widened to int, so the subtraction can go below 0 without wrapping.
    return pixel[2] > 100 && pixel[0] < pixel[2] - 60 && pixel[1] < pixel[2] - 60;
}
bool white(const std::uint8_t* pixel) {
    // Leaves a little room below 255 and does not ask for pure white.
    return pixel[0] > 240 && pixel[1] > 240 && pixel[2] > 240;
}

TEST_F(FunctionCommandsTest, PresetSvgDrawsItsCurveInARealRenderer) {
    for (int function = kFirstUserFunction; function <= kLastUserFunction; ++function) {
        const std::string name = "f" + std::to_string(function);
        ASSERT_EQ(run({"plot", name, "--svg", name + ".svg"}).status, 0);
        const fs::path png = directory_ / (name + ".png");
        const ProgramRun render = runProgram(
            {RSVG_CONVERT_PATH, (directory_ / (name + ".svg")).string(), "-o", png.string()});
        ASSERT_EQ(render.status, 0) << render.err;
        const std::optional<Image> image = readPng(png);
        ASSERT_TRUE(image);
        // With the picture as large as the canvas, plot coordinates are pixel coordinates. This
        // also has to hold before pixels are fetched, since at() does not check its arguments.
        ASSERT_EQ(image->width, kCanvasWidth);
        ASSERT_EQ(image->height, kCanvasHeight);

        // At every twentieth point of the curve the pixel is the curve's (but under the
        // title and on the edges); the pixel at (100, 300) lies below every preset's curve.
        const Plot plot = expectedPlot(record_, function, parameterDefaults(record_, function));
        ASSERT_FALSE(plot.curve.empty()) << name;
        int checked = 0;
        for (const Polyline& piece : plot.curve) {
            for (std::size_t i = 0; i < piece.size(); i += 20) {
                // x is cut to the pixel column it falls in, y is rounded to the nearest row.
                const int x = static_cast<int>(piece[i].x);
                const int y = static_cast<int>(std::lround(piece[i].y));
                if (y < 20 || y >= kCanvasHeight - 1) {
                    continue;
                }
                EXPECT_TRUE(bluish(image->at(x, y))) << name << " at " << x << "," << y;
                ++checked;
            }
        }
        // Points off the picture are skipped, so without this a curve that was hardly tested at
        // all would pass.
        EXPECT_GT(checked, 10) << name;
        // The counterpart to the blue pixels: a picture filled with the curve's colour would fail
        // here.
        EXPECT_TRUE(white(image->at(100, 300))) << name;
    }
}

}  // namespace
}  // namespace quolivar::testing
