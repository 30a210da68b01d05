// Replays every kept input of one fuzz target's corpus (tests/fuzz_corpus/<target>/)
// through the very target, so the normal test suite covers them without clang or
// libFuzzer. A target aborts, naming the promise, when an input breaks one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef SPOTON_CORPUS_DIR
#error "SPOTON_CORPUS_DIR must name the corpus folder"
#endif
#ifndef SPOTON_CORPUS_SUITE
#error "SPOTON_CORPUS_SUITE must name the test suite"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(SPOTON_CORPUS_SUITE, EveryKeptInputReplaysWithoutBreakingAPromise) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(SPOTON_CORPUS_DIR))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no kept inputs in " << SPOTON_CORPUS_DIR;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
            0);
    }
}
