#include "table_script.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "dbfmt.h"
#include "expected_values.h"
#include "fault_memory.h"
#include "script_reader.h"
#include "table_checks.h"
#include "temp_files.h"

namespace dbfmt_fuzz {

namespace {

using dbfmt_test::ReadFile;

constexpr int kSchemaFieldsMax = 70;
constexpr int kPairsMax = 72;
constexpr std::size_t kLongTextMax = 100000;
// Keeps one run quick: long texts share kTextBudget bytes per script, and
// the files written share kOutputBudget bytes (at their largest possible
// size); a write that would pass it is skipped.
constexpr std::size_t kTextBudget = std::size_t{4} << 20;
constexpr std::size_t kOutputBudget = std::size_t{32} << 20;
constexpr char kTypeLetters[] = "CDFLNT";
// A step byte from here on sets a field's width and decimal count.
constexpr std::uint8_t kFiguresStep = 0xF0;

const double kSpecialNumbers[] = {
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    0.0,
    -0.0,
    DBL_MIN,
    -DBL_MIN,
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(),
    DBL_MAX,
    -DBL_MAX,
    1e15,
    1e16,
    -1e17,
    999999999999999.0,
    9999999999999999.0,
    123456789012345.6,
    4503599627370496.5,
    0.1,
    1e-5,
    0.0001,
    -0.00001234,
    8192.7,
    0.9999999999999,
    -0.99999999999995,
    2.5,
    -2.75,
    0.125,
    12.0,
    -3.0,
    1e300,
    -1e-300,
};

// Where files are written: one folder per process, removed at exit.
const std::string& OutputFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/dbfmt-fuzz-XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) std::abort();
        return pattern;
    }();
    static const bool cleanup_registered =
        std::atexit([] {
            for (const char* name : {"/table.dbf", "/table.csv", "/table.txt"})
                unlink((folder + name).c_str());
            rmdir(folder.c_str());
        }) == 0;
    (void)cleanup_registered;
    return folder;
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The process's open file descriptors; -1 where /proc cannot tell.
int OpenDescriptors() {
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) return -1;
    int count = 0;
    while (readdir(folder) != nullptr) ++count;
    closedir(folder);
    return count;
}

std::uint64_t Digest(const char* text) {
    std::uint64_t hash = 14695981039346656037u;
    for (; *text != '\0'; ++text) hash = (hash ^ static_cast<unsigned char>(*text)) * 1099511628211u;
    return hash;
}

bool IsTypeLetter(int letter) { return letter != 0 && std::strchr(kTypeLetters, letter) != nullptr; }

// One pair of an AddRecord list with the storage its pointer refers to.
struct Pair {
    int letter = 0;
    std::string text;
    double number = 0.0;
    char flag = 0;
    bool null_value = false;

    const void* Value() const {
        if (null_value) return nullptr;
        switch (letter & 0xFF) {
            case 'C':
            case 'D':
            case 'T':
                return text.c_str();
            case 'F':
            case 'N':
                return &number;
            case 'L':
                return &flag;
            default:
                return nullptr;
        }
    }
};

// Every pair written out, so that the list is a true variable argument list.
std::int32_t CallAddRecord(DbFormatter& table, const Pair* p) {
#define DBFMT_PAIR(i) p[i].letter, p[i].Value()
#define DBFMT_PAIRS8(i)                                                                        \
    DBFMT_PAIR(i), DBFMT_PAIR(i + 1), DBFMT_PAIR(i + 2), DBFMT_PAIR(i + 3), DBFMT_PAIR(i + 4), \
        DBFMT_PAIR(i + 5), DBFMT_PAIR(i + 6), DBFMT_PAIR(i + 7)
    return table.AddRecord(DBFMT_PAIRS8(0), DBFMT_PAIRS8(8), DBFMT_PAIRS8(16), DBFMT_PAIRS8(24),
                           DBFMT_PAIRS8(32), DBFMT_PAIRS8(40), DBFMT_PAIRS8(48), DBFMT_PAIRS8(56),
                           DBFMT_PAIRS8(64));
#undef DBFMT_PAIRS8
#undef DBFMT_PAIR
}
static_assert(kPairsMax == 72, "CallAddRecord writes out 72 pairs");

class TableScript {
public:
    TableScript(ScriptReader& in, DbFormatter& table) : in_(in), table_(table), expected_(FiguresOf(table)) {}

    void Run() {
        const int fields = 1 + in_.Byte() % kSchemaFieldsMax;
        for (int i = 0; i < fields; ++i) Step([this] { DefineField(); });
        while (!in_.AtEnd()) {
            const std::uint8_t step = in_.Byte();
            if (step >= kFiguresStep) {
                SetFigures();
                continue;
            }
            switch (step % 9) {
                case 3:
                    Step([this] { DefineField(); });
                    break;
                case 4:
                    Step([this] { Write(&DbFormatter::WriteDbase, "/table.dbf"); });
                    break;
                case 5:
                    Step([this] { Write(&DbFormatter::WriteDelimited, "/table.csv"); });
                    break;
                case 6:
                    Step([this] { Write(&DbFormatter::WriteColumns, "/table.txt"); });
                    break;
                case 7:
                    fail_nth_ = 1 + in_.Byte() % 64;
                    break;
                case 8:
                    Step([this] { WriteToMissingFolder(); });
                    break;
                default:
                    Step([this] { AddRecord(); });
                    break;
            }
        }
        CheckEveryRecord();
    }

private:
    // Runs one step, with the allocation failure armed when one was asked
    // for, and checks the table afterwards.
    template <class Body>
    void Step(Body body) {
        const Figures before = FiguresOf(table_);
        fired_ = false;
        armed_ = fail_nth_;
        fail_nth_ = 0;
        body();
        dbfmt_test::FailAllocation(0);
        CheckTable(table_, before);
        // A failure may leave figures that no value stored explains.
        if (fired_) expected_ = FiguresOf(table_);
        FUZZ_CHECK(std::memcmp(expected_.decimals, table_.fieldDecimals, sizeof expected_.decimals) == 0);
        for (int i = 0; i < DBFMT_MAX_FIELDS; ++i) {
            // A width a host lowered leaves the library free to measure
            // earlier numbers again or not: it must hold the new ones.
            if (host_set_[i]) {
                FUZZ_CHECK(table_.fieldWidths[i] >= expected_.widths[i]);
                expected_.widths[i] = table_.fieldWidths[i];
            }
            FUZZ_CHECK(table_.fieldWidths[i] == expected_.widths[i]);
        }
    }

    // A width or decimal count of 0 to 254, or any of 16 bits.
    std::uint16_t Figure() {
        const std::uint8_t figure = in_.Byte();
        return figure < 0xFF ? figure : static_cast<std::uint16_t>(in_.Word());
    }

    // A host sets a field's figures between calls, as dbfmt.h allows.
    void SetFigures() {
        const std::uint8_t choice = in_.Byte();
        const std::uint16_t width = Figure();
        const std::uint16_t decimals = Figure();
        if (table_.fieldCount == 0) return;
        const int field = choice % table_.fieldCount;
        table_.fieldWidths[field] = expected_.widths[field] = width;
        table_.fieldDecimals[field] = expected_.decimals[field] = decimals;
        host_set_[field] = true;
    }

    // The library call of a step, under the armed failure; fired_ tells
    // whether it failed an allocation.
    template <class LibraryCall>
    std::int32_t Call(LibraryCall call) {
        dbfmt_test::FailAllocation(armed_);
        const std::int32_t result = call();
        fired_ = armed_ != 0 && dbfmt_test::FaultFired();
        dbfmt_test::FailAllocation(0);
        if (fired_) FUZZ_CHECK(result == DBFMT_NO_MEMORY);
        return result;
    }

    std::string Text() {
        const std::uint8_t kind = in_.Byte();
        std::string text;
        if (kind < 0x80) {
            text.resize(kind);
            in_.Bytes(&text[0], text.size());
            return text;
        }
        std::size_t length = in_.Word() + (kind & 1u ? 65536u : 0u);
        if (length > kLongTextMax) length = kLongTextMax;
        if (length > text_budget_) length = text_budget_;
        text_budget_ -= length;
        char pattern[4];
        const std::size_t pattern_length = 1 + (kind >> 1) % 4;
        in_.Bytes(pattern, pattern_length);
        // The pattern repeated, by doubling what is there already.
        text.assign(pattern, pattern_length < length ? pattern_length : length);
        text.reserve(length);
        while (text.size() < length) text.append(text, 0, std::min(text.size(), length - text.size()));
        return text;
    }

    double Number() {
        double number = 0.0;
        switch (in_.Byte() % 4) {
            case 1:
                return kSpecialNumbers[in_.Byte() % (sizeof kSpecialNumbers / sizeof kSpecialNumbers[0])];
            case 2: {
                const auto whole = static_cast<std::int16_t>(in_.Word());
                return whole / std::pow(10.0, in_.Byte() % 20);
            }
            default:
                in_.Bytes(&number, sizeof number);
                return number;
        }
    }

    int SchemaLetter() {
        const std::uint8_t choice = in_.Byte();
        return choice < 0xC0 ? kTypeLetters[choice % 6] : in_.Byte();
    }

    void DefineField() {
        const char letter = static_cast<char>(SchemaLetter());
        const std::string name = Text();
        const std::size_t name_length = std::strlen(name.c_str());
        const int count = table_.fieldCount;
        const std::int32_t result = Call([&] { return table_.AddField(letter, name.c_str()); });

        std::int32_t expected = DBFMT_OK;
        if (count >= DBFMT_MAX_FIELDS) {
            expected = DBFMT_TOO_MANY_FIELDS;
        } else if (fired_) {
            expected = DBFMT_NO_MEMORY;
        } else if (!IsTypeLetter(letter)) {
            expected = DBFMT_INVALID;
        } else if (name_length > DBFMT_NAME_MAX) {
            expected = DBFMT_NAME_TRUNCATED;
        }
        FUZZ_CHECK(result == expected);
        const bool defined = result == DBFMT_OK || result == DBFMT_NAME_TRUNCATED;
        FUZZ_CHECK(table_.fieldCount == count + (defined ? 1 : 0));
        if (!defined) return;

        FUZZ_CHECK(table_.fieldTypes[count] == letter);
        std::string stored(name.c_str(), name_length < DBFMT_NAME_MAX ? name_length : DBFMT_NAME_MAX);
        stored.resize(DBFMT_NAME_MAX + 1, '\0');
        FUZZ_CHECK(std::memcmp(table_.fieldNames[count], stored.data(), stored.size()) == 0);
    }

    void ReadPair(Pair& pair, int index) {
        const std::uint8_t selector = in_.Byte();
        const int own = index < table_.fieldCount ? table_.fieldTypes[index] : kTypeLetters[selector % 6];
        if (selector < 0xB0 || selector == 0xFF) {
            pair.letter = own;
        } else if (selector < 0xE0) {
            pair.letter = kTypeLetters[selector % 6];
        } else if (selector < 0xF0) {
            pair.letter = 0;
        } else {
            // Only the low 8 bits of a letter count.
            pair.letter = in_.Byte() | (selector & 1) << 8;
        }
        pair.null_value = selector == 0xFF;
        switch (pair.letter & 0xFF) {
            case 'C':
            case 'D':
            case 'T':
                pair.text = Text();
                break;
            case 'F':
            case 'N':
                pair.number = Number();
                break;
            case 'L':
                pair.flag = static_cast<char>(in_.Byte());
                break;
            default:
                break;
        }
    }

    // A text, date or time holding a newline is refused.
    static bool HoldsNewline(const Pair& pair) {
        const int letter = pair.letter & 0xFF;
        return (letter == 'C' || letter == 'D' || letter == 'T') &&
               std::strchr(pair.text.c_str(), '\n') != nullptr;
    }

    static std::size_t Saturated(std::size_t length) { return length < UINT16_MAX ? length : UINT16_MAX; }

    static void Raise(std::uint16_t& figure, std::size_t length) {
        if (Saturated(length) > figure) figure = static_cast<std::uint16_t>(Saturated(length));
    }

    // The text that the value of pair stores for field, with its figures.
    // Only the letter's low 8 bits count, as they do for the library.
    std::string Store(const Pair& pair, int field) {
        std::uint16_t& width = expected_.widths[field];
        switch (pair.letter & 0xFF) {
            case 'C': {
                const std::string text = pair.text.c_str();
                Raise(width, text.size());
                return text;
            }
            case 'D':
            case 'T':
                Raise(width, 8);  // 8, or more where a host set more
                return pair.text.c_str();
            case 'L':
                Raise(width, 1);
                return pair.flag != 0 ? "T" : "F";
            default: {
                // The column is as wide as its widest number at its decimal
                // count; where the count grows, every earlier number of the
                // column is measured at the new count.
                const std::string text = StoredNumber(pair.number, 15);
                const std::size_t before = expected_.decimals[field];
                Raise(expected_.decimals[field], ExpectedDecimals(pair.number, text));
                const std::size_t decimals = expected_.decimals[field];
                std::size_t room = NumberRoom(text, decimals);
                if (decimals != before && !host_set_[field]) {
                    for (const std::string& earlier : numbers_[field])
                        room = std::max(room, NumberRoom(earlier, decimals));
                }
                Raise(width, room);
                pending_numbers_.emplace_back(field, text);
                return text;
            }
        }
    }

    // What the list should do: the record's expected text and the result.
    std::int32_t Expect(const std::vector<Pair>& pairs, std::string& text) {
        if (table_.fieldCount == 0) return DBFMT_INVALID;
        for (int field = 0; field < table_.fieldCount; ++field) {
            const Pair& pair = pairs[static_cast<std::size_t>(field)];
            if (static_cast<unsigned char>(pair.letter) == 0) return DBFMT_OK;
            if (static_cast<unsigned char>(pair.letter) !=
                static_cast<unsigned char>(table_.fieldTypes[field])) {
                return DBFMT_INVALID;
            }
            if (pair.null_value) {  // a missing value: an empty line, no figure changes
                text += '\n';
                continue;
            }
            if (HoldsNewline(pair)) return DBFMT_INVALID;
            text += Store(pair, field);
            text += '\n';
        }
        return DBFMT_OK;
    }

    void AddRecord() {
        std::vector<Pair> pairs(kPairsMax);
        const int given = in_.Byte() % (kPairsMax + 1);
        for (int i = 0; i < given; ++i) ReadPair(pairs[static_cast<std::size_t>(i)], i);

        const std::int32_t count = table_.recordCount;
        const std::int32_t result = Call([&] { return CallAddRecord(table_, pairs.data()); });
        std::string text;
        pending_numbers_.clear();
        const std::int32_t expected = Expect(pairs, text);
        if (!fired_) FUZZ_CHECK(result == expected);
        if (table_.fieldCount == 0) {
            FUZZ_CHECK(table_.recordCount == count);
            return;
        }
        if (fired_ && table_.recordCount == count) return;  // the node itself failed
        FUZZ_CHECK(table_.recordCount == count + 1);
        const char* stored = table_.currentRecord->text;
        if (fired_) {
            // The values before the failure, each whole.
            const std::size_t length = std::strlen(stored);
            FUZZ_CHECK(text.compare(0, length, stored) == 0);
            FUZZ_CHECK(length == 0 || stored[length - 1] == '\n');
        } else {
            FUZZ_CHECK(text == stored);
        }
        // The numbers that the record holds count for their columns' later
        // widths; one whose Append failed is not in any record.
        const long values = std::count(stored, stored + std::strlen(stored), '\n');
        for (const auto& number : pending_numbers_) {
            if (number.first < values) numbers_[number.first].push_back(number.second);
        }
        digests_.push_back(Digest(stored));
    }

    // A bound on the bytes of any of the three files, to skip huge writes.
    std::size_t OutputBound() const {
        std::size_t line = 2;
        for (int i = 0; i < table_.fieldCount; ++i) {
            // 48: a number read whole past a width a host set, and more.
            line += table_.fieldWidths[i] + table_.fieldDecimals[i] + std::strlen(table_.fieldNames[i]) + 48;
        }
        return line * (static_cast<std::size_t>(table_.recordCount) + 1);
    }

    void Write(std::int32_t (DbFormatter::*writer)(const char*), const char* name) {
        const std::size_t bound = OutputBound();
        if (bound > output_budget_) return;
        output_budget_ -= bound;
        const std::string path = OutputFolder() + name;
        const RecordNode* first = table_.firstRecord;
        const RecordNode* last = table_.currentRecord;
        const std::int32_t records = table_.recordCount;
        const int fields = table_.fieldCount;
        // Without fields the writer must not touch the file, whatever it holds.
        const bool existed = fields == 0 && FileExists(path);
        const std::string before = fields == 0 ? ReadFile(path) : std::string();

        const std::int32_t result = Call([&] { return (table_.*writer)(path.c_str()); });
        FUZZ_CHECK(table_.firstRecord == first && table_.recordCount == records &&
                   table_.fieldCount == fields);
        if (records > 0) FUZZ_CHECK(table_.currentRecord == last);
        if (fields == 0) {
            FUZZ_CHECK(result == DBFMT_INVALID);
            FUZZ_CHECK(FileExists(path) == existed && ReadFile(path) == before);
            return;
        }
        FUZZ_CHECK(result == DBFMT_OK || (fired_ && result == DBFMT_NO_MEMORY));
        const std::string file = ReadFile(path);
        if (writer == &DbFormatter::WriteDbase) {
            CheckDbaseFile(table_, file, result == DBFMT_OK);
        } else {
            CheckTextFile(table_, file, result == DBFMT_OK);
            if (writer == &DbFormatter::WriteDelimited) CheckDelimitedFile(table_, file, result == DBFMT_OK);
            if (writer == &DbFormatter::WriteColumns) CheckColumnsFile(table_, file, result == DBFMT_OK);
        }
    }

    void WriteToMissingFolder() {
        const std::string path = OutputFolder() + "/missing/table";
        std::int32_t (DbFormatter::*const writers[])(const char*) = {
            &DbFormatter::WriteDbase, &DbFormatter::WriteDelimited, &DbFormatter::WriteColumns};
        const auto writer = writers[in_.Byte() % 3];
        const std::int32_t result = Call([&] { return (table_.*writer)(path.c_str()); });
        FUZZ_CHECK(result != DBFMT_OK && result != DBFMT_NO_MEMORY);
        FUZZ_CHECK(!FileExists(path));
    }

    // No record changed after its AddRecord returned.
    void CheckEveryRecord() const {
        const RecordNode* node = table_.firstRecord;
        for (const std::uint64_t digest : digests_) {
            FUZZ_CHECK(std::memchr(node->text, '\0', node->capacity) != nullptr);
            FUZZ_CHECK(Digest(node->text) == digest);
            node = node->next;
        }
    }

    ScriptReader& in_;
    DbFormatter& table_;
    Figures expected_;
    std::vector<std::uint64_t> digests_;
    // Each number column's stored numbers, in the order of their records,
    // and those of the record under way with their fields.
    std::vector<std::string> numbers_[DBFMT_MAX_FIELDS];
    std::vector<std::pair<int, std::string>> pending_numbers_;
    std::size_t text_budget_ = kTextBudget;
    std::size_t output_budget_ = kOutputBudget;
    // Fields whose figures a host step set.
    bool host_set_[DBFMT_MAX_FIELDS] = {};
    long fail_nth_ = 0;
    long armed_ = 0;
    bool fired_ = false;
};

}  // namespace

void RunTableScript(const std::uint8_t* data, std::size_t size) {
    const long held = dbfmt_test::BlocksHeld();
    const int descriptors = OpenDescriptors();
    {
        ScriptReader in(data, size);
        DbFormatter table;
        TableScript(in, table).Run();
    }
    // Every block released, every file closed, whatever failed.
    FUZZ_CHECK(dbfmt_test::BlocksHeld() == held);
    FUZZ_CHECK(OpenDescriptors() == descriptors);
}

}  // namespace dbfmt_fuzz
