// What goes in comes out: defaults, integers, hostile strings and keys, one key namespace,
// and the sorted dump. Every case runs on a file store and on an in-memory store.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "prefs_test_support.h"

namespace prefs_test {
namespace {

using engine::Prefs;
using engine::PrefsEntry;
using engine::PrefsKind;
using ::testing::IsEmpty;

// The parameter each test runs with. SetUp turns it into an open store, so the test bodies never
// ask which kind they have.
enum class StoreKind { File, Memory };

// The bytes are a std::string so that their length travels with them and NUL bytes count. The
// reason only labels a failure through SCOPED_TRACE.
struct BytesCase {
    std::string bytes;
    const char* reason;
};

// `size` bytes running through every byte value many times over.
std::string EveryByteValue(std::size_t size) {
    std::string bytes(size, '\0');
    // Because 7 is odd, each run of 256 positions takes every byte value once, and i / 256 shifts
    // the next run by one, so neighbouring runs differ. Position 37 gives 259 & 0xff = 3, and
    // position 256 gives 1793 & 0xff = 1 where position 0 gave 0.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xff);
    return bytes;
}

// The cases serve as both values and keys. KeysMayHoldAnyBytes relies on the empty one being in
// the list. Literals with NUL bytes need the s suffix, since a plain literal would be cut at its
// first NUL.
std::vector<BytesCase> HostileBytes() {
    using namespace std::string_literals;
    return {
        {"", "empty"},
        {"a\0b\0"s, "NUL bytes inside and at the end"},
        {"\0\0\0"s, "nothing but NUL bytes"},
        {"\xff\xfe\xc3\x28\xed\xa0\x80", "invalid UTF-8: stray bytes, broken pair, surrogate"},
        {"caf\xc3\xa9 \xf0\x9f\x9a\x97", "valid multi-byte UTF-8"},
        {"'); DROP TABLE prefs; --", "SQL in the text is only bytes"},
        {"?1 :key @x $y %", "parameter markers are only bytes"},
        {EveryByteValue(1 << 20), "1 MiB covering every byte value"},
    };
}

class PrefsValuesTest : public LogCapture, public ::testing::WithParamInterface<StoreKind> {
  protected:
    // The base SetUp empties the log before the store opens, so a line logged while opening still
    // counts against the test.
    void SetUp() override {
        LogCapture::SetUp();
        store_ =
            GetParam() == StoreKind::File ? Prefs::Open(folder_.Path()) : Prefs::OpenInMemory();
    }
    void TearDown() override {
        // Closing comes before the log check, so a complaint made while closing fails the test
        // too.
        store_.reset();
        // Ordinary use never writes to the log.
        EXPECT_THAT(TakeLog(), IsEmpty());
        LogCapture::TearDown();
    }

    // Declared before the store, so it is destroyed after it and the folder outlasts an open file.
    TempFolder folder_;
    std::unique_ptr<Prefs> store_;
};

TEST_P(PrefsValuesTest, AbsentKeysReadAsDefaults) {
    EXPECT_EQ(store_->GetInt("coins"), 0);
    EXPECT_EQ(store_->GetString("coins"), "");
    EXPECT_FALSE(store_->HasKey("coins"));
    // Checked after the reads, so a read that quietly created its key would show up here.
    EXPECT_THAT(store_->Dump(), IsEmpty());
}

TEST_P(PrefsValuesTest, IntegersRoundTripAcrossTheWholeRange) {
    const int32_t values[] = {std::numeric_limits<int32_t>::min(), -1, 0, 1,
                              std::numeric_limits<int32_t>::max()};
    for (int32_t value : values) {
        const std::string key = "int " + std::to_string(value);
        store_->SetInt(key, value);
        EXPECT_EQ(store_->GetInt(key), value);
        // A stored 0 is there, unlike an absent key that merely reads as 0.
        EXPECT_TRUE(store_->HasKey(key)) << key;
        EXPECT_EQ(store_->GetString(key), "") << key;
    }
}

TEST_P(PrefsValuesTest, StringsRoundTripByteForByte) {
    // All cases share one key, so each write must also fully replace the previous value, whether
    // longer or shorter.
    for (const BytesCase& c : HostileBytes()) {
        SCOPED_TRACE(c.reason);
        store_->SetString("name", c.bytes);
        EXPECT_EQ(store_->GetString("name"), c.bytes);
        EXPECT_EQ(store_->GetInt("name"), 0);
    }
}

TEST_P(PrefsValuesTest, KeysMayHoldAnyBytes) {
    for (const BytesCase& c : HostileBytes()) {
        SCOPED_TRACE(c.reason);
        store_->SetInt(c.bytes, 41);
        // The suffix gives the string a key of its own. Under the same key it would replace the
        // 41, as a key holds one value of one kind.
        store_->SetString(c.bytes + "/s", c.bytes);
        EXPECT_EQ(store_->GetInt(c.bytes), 41);
        EXPECT_EQ(store_->GetString(c.bytes + "/s"), c.bytes);
    }
    // Keys that differ only after a NUL byte, or only in being empty, stay distinct.
    using namespace std::string_literals;
    store_->SetInt("a\0x"s, 1);
    store_->SetInt("a\0y"s, 2);
    store_->SetInt("a", 3);
    EXPECT_EQ(store_->GetInt("a\0x"s), 1);
    EXPECT_EQ(store_->GetInt("a\0y"s), 2);
    EXPECT_EQ(store_->GetInt("a"), 3);
    // This key was written by the loop's empty case, and its value must have survived all the
    // later writes.
    EXPECT_EQ(store_->GetInt(""), 41);
}

// Every case reuses one key without clearing it, so the first write also has to override what the
// previous case left.
TEST_P(PrefsValuesTest, TheLastWriteDecidesKindAndValue) {
    struct Write {
        // Selects which of the next two fields is written; the other is ignored.
        bool isInt;
        int32_t number;
        const char* text;
    };
    struct Case {
        Write first, second;
        PrefsKind kind;
        int32_t expectedInt;
        const char* expectedString;
        const char* reason;
    };
    const Case cases[] = {
        {{true, 5, ""}, {false, 0, "red"}, PrefsKind::String, 0, "red", "string replaces int"},
        {{false, 0, "red"}, {true, 5, ""}, PrefsKind::Int, 5, "", "int replaces string"},
        {{true, 5, ""}, {true, -9, ""}, PrefsKind::Int, -9, "", "int overwrites int"},
        {{false, 0, "red"},
         {false, 0, ""},
         PrefsKind::String,
         0,
         "",
         "empty string stays a string"},
        {{false, 0, "7"}, {false, 0, "8"}, PrefsKind::String, 0, "8", "digits are not an int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        for (const Write& w : {c.first, c.second}) {
            if (w.isInt) {
                store_->SetInt("car", w.number);
            } else {
                store_->SetString("car", w.text);
            }
        }
        EXPECT_EQ(store_->GetInt("car"), c.expectedInt);
        EXPECT_EQ(store_->GetString("car"), c.expectedString);
        const std::vector<PrefsEntry> dump = store_->Dump();
        // A single entry shows that a change of kind leaves no leftover of the old kind. It is an
        // ASSERT because the next line indexes the dump.
        ASSERT_EQ(dump.size(), 1u);
        EXPECT_EQ(dump[0].kind, c.kind);
    }
}

TEST_P(PrefsValuesTest, DumpListsEveryKeySortedByBytes) {
    using namespace std::string_literals;
    // Written out of order on purpose, so the order of insertion cannot pass for sorting. A key
    // that is a prefix of another sorts before it, and upper case (0x43) comes before lower case
    // (0x63).
    store_->SetString("level", "garage");
    store_->SetInt("\xff", 3);
    store_->SetInt("coins", 120);
    store_->SetString("", "empty key");
    store_->SetInt("coins\0b"s, 2);
    store_->SetInt("Coins", 1);

    const std::vector<PrefsEntry> expected = {
        {"", PrefsKind::String, 0, "empty key"},
        {"Coins", PrefsKind::Int, 1, ""},
        {"coins", PrefsKind::Int, 120, ""},
        {"coins\0b"s, PrefsKind::Int, 2, ""},
        {"level", PrefsKind::String, 0, "garage"},
        {"\xff", PrefsKind::Int, 3, ""},  // bytes compare unsigned: 0xff sorts last
    };
    // Whole entries are compared, so the field of the kind not stored must read 0 or empty as
    // well.
    EXPECT_EQ(store_->Dump(), expected);
}

INSTANTIATE_TEST_SUITE_P(BothStores, PrefsValuesTest,
                         ::testing::Values(StoreKind::File, StoreKind::Memory),
                         [](const auto& info) {
                             // Becomes the end of the test's name, where GoogleTest accepts only
                             // letters, digits and underscores.
                             return info.param == StoreKind::File ? "File" : "Memory";
                         });

}  // namespace
}  // namespace prefs_test
