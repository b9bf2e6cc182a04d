// Any bytes of any length as the definitions file: load, save and load again must give the
// same record; a whole record is taken byte for byte (a term length above 40 too), a short
// file keeps what it delivered wherever the presets do not write, the save writes exactly
// the record, and nothing but the file stays in the directory.
//
// The files live in a private directory, on /dev/shm where there is one: a save flushes to
// disk, which a memory file system skips, so the runs stay fast.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "record/definitions_file.h"

namespace {

using namespace quolivar;
namespace fs = std::filesystem;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

const fs::path& privateDirectory() {
    static const fs::path directory = [] {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "fuzz-definitions-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr);
        return fs::path(pattern);
    }();
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          fs::remove_all(directory, ignored);
                                      }) == 0;
    require(removedAtExit);
    return directory;
}

// Plain reads and writes: stream iterators, instrumented byte by byte, would cost more than the
// code under test.
std::vector<std::uint8_t> contentOf(const fs::path& file) {
    std::vector<std::uint8_t> content(2 * kRecordSize);
    std::FILE* in = std::fopen(file.c_str(), "rb");
    require(in != nullptr);
    content.resize(std::fread(content.data(), 1, content.size(), in));
    std::fclose(in);
    return content;
}

void writeContent(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    require(out != nullptr && std::fwrite(data, 1, size, out) == size);
    require(std::fclose(out) == 0);
}

// What the load must make of the bytes, by the rules of the format, not by its code.
DefinitionsRecord expectedRecord(const std::uint8_t* data, std::size_t size) {
    DefinitionsRecord record;
    std::copy_n(data, std::min(size, kRecordSize), record.bytes.begin());
    if (size < kRecordSize) {
        fillDefaults(record);
    }
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& directory = privateDirectory();
    const fs::path file = directory / kDefinitionsFileName;
    writeContent(file, data, size);

    DefinitionsRecord loaded;
    const LoadResult first = loadDefinitions(file, loaded);
    require(first.outcome == (size < kRecordSize ? LoadOutcome::tooShort : LoadOutcome::loaded));
    require(first.snapshot.content.ok() && first.bytesRead == std::min(size, kRecordSize));
    require(first.snapshot.content->size == size && mayReplace(first));
    require(loaded == expectedRecord(data, size));

    require(saveDefinitions(file, loaded).ok());
    const std::vector<std::uint8_t> saved = contentOf(file);
    require(saved.size() == kRecordSize &&
            std::memcmp(saved.data(), loaded.bytes.data(), kRecordSize) == 0);
    const bool sameBytes = size == saved.size() && std::memcmp(data, saved.data(), size) == 0;
    require((changeSince(first.snapshot, takeSnapshot(file)) == FileChange::none) == sameBytes);

    DefinitionsRecord reloaded;
    require(loadDefinitions(file, reloaded).recordRead() && reloaded == loaded);

    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        require(entry.path() == file);
    }
    return 0;
}
