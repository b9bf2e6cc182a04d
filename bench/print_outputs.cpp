// Prints what the compiler and the reals make of a fixed set of inputs, one line each, so that
// two builds can be compared byte for byte (bench/compare-outputs.sh): a change that is meant
// to keep the outputs must leave this text as it was.
//
//   print_outputs SOURCE_DIR [TERM_CORPUS_DIR...]
//
// The terms: every file of fuzz/seeds/compile_term and of the corpus folders given, each token
// of fuzz/compile_term.dict and each sequence of two and of three of them after the editor's
// blank, and 300,000 seeded random terms. For each: the compiler's error code and position,
// both flags and the code up to END. The reals: parseReal of the files of fuzz/seeds/reals and
// of 300,000 seeded random texts; formatReal, shortestReal, roundToInteger and real48ToDouble
// of 300,000 seeded random bit patterns; real48FromDouble of 300,000 random doubles. The counts
// go to standard error.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/real48.h"
#include "numbers/shortest_real.h"
#include "termcompiler/code_listing.h"
#include "termcompiler/term_compiler.h"

#include "term_generator.h"

namespace {

using namespace quolivar;
namespace fs = std::filesystem;

constexpr int kRandomInputs = 300'000;

std::string hexOf(std::span<const std::uint8_t> bytes) {
    static constexpr std::string_view kDigits = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex.empty() ? "-" : hex;
}

std::string hexOf(std::string_view text) {
    return hexOf(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string hexOf(const Real48& value) {
    return hexOf(std::span(value.bytes));
}

// --- inputs from files -------------------------------------------------------------------

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files of the folders, each folder's in the order of their names; none for a folder that
// does not exist.
std::vector<std::string> filesIn(std::span<const fs::path> folders) {
    std::vector<std::string> contents;
    for (const fs::path& folder : folders) {
        if (!fs::is_directory(folder)) {
            continue;
        }
        std::vector<fs::path> paths;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                paths.push_back(entry.path());
            }
        }
        std::ranges::sort(paths);
        for (const fs::path& path : paths) {
            contents.push_back(contentsOf(path));
        }
    }
    return contents;
}

int hexValue(char c) {
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// The quoted values of a libFuzzer dictionary, with its escapes \\, \" and \xNN read.
std::vector<std::string> dictionaryTokens(const fs::path& path) {
    std::vector<std::string> tokens;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const std::size_t open = line.find('"');
        const std::size_t close = line.rfind('"');
        if (line.starts_with('#') || open == std::string::npos || close <= open) {
            continue;
        }
        std::string token;
        for (std::size_t i = open + 1; i < close; ++i) {
            if (line[i] == '\\' && line[i + 1] == 'x' && i + 3 < close) {
                token += static_cast<char>(hexValue(line[i + 2]) * 16 + hexValue(line[i + 3]));
                i += 3;
            } else {
                i += line[i] == '\\' ? 1 : 0;
                token += line[i];
            }
        }
        tokens.push_back(token);
    }
    return tokens;
}

// --- the compiler ------------------------------------------------------------------------

void printCompiled(std::string_view term) {
    CompiledCode code;
    code.fill(0xA5);
    // The bytes as they are, as the record would hold them.
    const CompileResult result = compileTerm(
        cp437FromBytes(std::span(reinterpret_cast<const std::uint8_t*>(term.data()), term.size())),
        code);
    std::printf("term %s: %d %d %d %d %s\n", hexOf(term).c_str(), result.errorCode,
                result.errorPosition, result.trigFlag, result.poleFlag,
                hexOf(std::span(code.data(), codeLength(code))).c_str());
}

// Each token, and each sequence of two and of three, after the editor's blank.
int printDictionaryTerms(const std::vector<std::string>& tokens) {
    int count = 0;
    for (const std::string& first : tokens) {
        printCompiled(" " + first);
        for (const std::string& second : tokens) {
            printCompiled(" " + first + second);
            for (const std::string& third : tokens) {
                printCompiled(" " + first + second + third);
            }
            count += static_cast<int>(tokens.size()) + 1;
        }
        ++count;
    }
    return count;
}

void printRandomTerms() {
    testing::TermGenerator generator(20261219);
    for (int round = 0; round < kRandomInputs / 5; ++round) {
        for (const std::string& term : {generator.grammatical(), generator.plain(),
                                        generator.mutated(), generator.junk(), generator.chain()}) {
            printCompiled(term);
        }
    }
}

// --- the reals ---------------------------------------------------------------------------

void printParsed(std::string_view text) {
    const ParsedReal parsed = parseReal(text);
    std::printf("parse %s: %d %s\n", hexOf(text).c_str(), parsed.errorPosition,
                hexOf(parsed.value).c_str());
}

class RealInputs {
  public:
    // Mostly number-like: digits with a point, an exponent with its sign, hexadecimal
    // exponents, blanks and commas; now and then up to 255 characters.
    std::string text() {
        static constexpr std::string_view kCharacters = "0123456789000.Ee+-$AaFf ,9";
        const int length = below(16) == 0 ? below(256) : below(24);
        std::string text;
        for (int i = 0; i < length; ++i) {
            text += below(8) == 0 ? kCharacters[static_cast<std::size_t>(
                                        below(static_cast<int>(kCharacters.size())))]
                                  : static_cast<char>('0' + below(10));
        }
        return text;
    }

    // Every exponent byte alike, zero and the extremes included.
    Real48 bits() {
        Real48 value;
        const std::uint64_t word = random_();
        for (std::size_t i = 0; i < value.bytes.size(); ++i) {
            value.bytes[i] = static_cast<std::uint8_t>(word >> (8 * i));
        }
        return value;
    }

    int below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

    // Doubles around the range of a Real48 and beyond it, of either sign.
    double number() {
        const std::uint64_t word = random_();
        const auto exponent = static_cast<std::uint64_t>(1023 - 160 + below(320));
        return std::bit_cast<double>((word & 0x800F'FFFF'FFFF'FFFFu) | exponent << 52);
    }

  private:
    std::mt19937_64 random_{20261219};
};

void printRealsOfBits(const Real48& value, int width, int decimals) {
    const std::optional<std::string> shortest = shortestReal(value);
    const std::optional<std::int32_t> rounded = roundToInteger(value);
    std::printf(
        "bits %s %d %d: [%s] %s %s %016llx\n", hexOf(value).c_str(), width, decimals,
        formatReal(value, width, decimals).c_str(), shortest ? shortest->c_str() : "-",
        rounded ? std::to_string(*rounded).c_str() : "-",
        static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(real48ToDouble(value))));
}

void printFromDouble(double number) {
    const std::optional<Real48> value = real48FromDouble(number);
    std::printf("double %016llx: %s\n",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(number)),
                value ? hexOf(*value).c_str() : "-");
}

void printRandomReals() {
    RealInputs inputs;
    for (int i = 0; i < kRandomInputs; ++i) {
        printParsed(inputs.text());
    }
    for (int i = 0; i < kRandomInputs; ++i) {
        const Real48 value = inputs.bits();
        printRealsOfBits(value, inputs.below(32) - 2, inputs.below(16) - 2);
    }
    for (int i = 0; i < kRandomInputs; ++i) {
        printFromDouble(inputs.number());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: print_outputs SOURCE_DIR [TERM_CORPUS_DIR...]\n", stderr);
        return 2;
    }
    const fs::path source = argv[1];
    std::vector<fs::path> termFolders = {source / "fuzz/seeds/compile_term"};
    termFolders.insert(termFolders.end(), argv + 2, argv + argc);
    const std::vector<std::string> corpus = filesIn(termFolders);
    for (const std::string& term : corpus) {
        printCompiled(term);
    }
    const std::vector<std::string> tokens = dictionaryTokens(source / "fuzz/compile_term.dict");
    const int dictionaryTerms = printDictionaryTerms(tokens);
    printRandomTerms();

    const std::vector<fs::path> realFolders = {source / "fuzz/seeds/reals"};
    const std::vector<std::string> realTexts = filesIn(realFolders);
    for (const std::string& text : realTexts) {
        printParsed(text);
    }
    printRandomReals();
    std::fprintf(stderr,
                 "compiler: %zu corpus inputs, %d terms of the %zu dictionary tokens, %d random "
                 "terms; reals: %zu seed texts and %d random ones, %d bit patterns, %d doubles\n",
                 corpus.size(), dictionaryTerms, tokens.size(), kRandomInputs, realTexts.size(),
                 kRandomInputs, kRandomInputs, kRandomInputs);
    return std::ferror(stdout) != 0 ? 1 : 0;
}
