// quolivar-def show: the whole definitions record as text, in the editor's number forms.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "commands.h"
#include "definitions/definitions_file.h"
#include "definitions/value_text.h"

namespace quolivar::def {

namespace {

constexpr int kFirstFunction = 1;
constexpr int kSlotCount = 5;
constexpr std::string_view kSlotNames[kSlotCount] = {"A", "B", "C", "D", "slot 5"};

struct AxisName {
    AxisSetting setting;
    std::string_view name;
};
constexpr AxisName kAxisNames[] = {
    {AxisSetting::xScale, "x scale"},
    {AxisSetting::yScale, "y scale"},
    {AxisSetting::xOrigin, "x origin"},
    {AxisSetting::yOrigin, "y origin"},
};

void printText(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void printTerms(const DefinitionsRecord& record) {
    std::puts("terms");
    for (int function = kFirstUserFunction; function <= kLastUserFunction; ++function) {
        const std::string_view text = term(record, function);
        std::printf("  f%-2d  length %2zu  ", function, text.size());
        printText(text);  // code page 437 bytes, as stored
        std::putchar('\n');
    }
}

void printReals(const char* label, const DefinitionsRecord& record, int function,
                Real48 (*value)(const DefinitionsRecord&, int, int)) {
    std::printf("  %-9s", label);
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const std::string_view name = kSlotNames[slot - 1];
        std::printf("  %.*s %s", static_cast<int>(name.size()), name.data(),
                    realFieldText(value(record, function, slot)).c_str());
    }
    std::putchar('\n');
}

void printAxisSettings(const DefinitionsRecord& record, int function) {
    std::printf("  %-9s", "axis");
    for (const AxisName& axis : kAxisNames) {
        std::printf("  %.*s %s", static_cast<int>(axis.name.size()), axis.name.data(),
                    integerFieldText(axisSetting(record, function, axis.setting)).c_str());
    }
    std::putchar('\n');
}

void printFunctions(const DefinitionsRecord& record) {
    for (int function = kFirstFunction; function <= kLastUserFunction; ++function) {
        std::printf("\nfunction %d\n", function);
        printReals("defaults", record, function, parameterDefault);
        printReals("steps", record, function, stepWidth);
        printAxisSettings(record, function);
    }
}

// Why the file gave no whole record, for the message on standard error.
std::string loadFailure(const std::filesystem::path& file, const LoadResult& result) {
    if (result.error != 0) {
        return std::strerror(result.error);
    }
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    return "too short (" + (code ? std::string("?") : std::to_string(size)) +
           " bytes, a record has " + std::to_string(kRecordSize) + ")";
}

}  // namespace

int runShow(Arguments arguments) {
    if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0].starts_with("-"))) {
        std::fputs("usage: quolivar-def show [FILE]\n", stderr);
        return 2;
    }
    const std::filesystem::path file = arguments.empty()
                                           ? std::filesystem::path(kDefinitionsFileName)
                                           : std::filesystem::path(std::string(arguments[0]));

    DefinitionsRecord record;
    const LoadResult result = loadDefinitions(file, record);
    if (!result.recordRead()) {
        std::fprintf(stderr, "quolivar-def: %s: %s\n", file.c_str(),
                     loadFailure(file, result).c_str());
        return 1;
    }

    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    if (!code && size > kRecordSize) {
        std::printf("%s (%ju bytes; the record is the first %zu)\n\n", file.c_str(), size,
                    kRecordSize);
    } else {
        std::printf("%s\n\n", file.c_str());
    }
    printTerms(record);
    printFunctions(record);
    return 0;
}

}  // namespace quolivar::def
