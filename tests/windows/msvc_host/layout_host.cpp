// DbFormatter's layout as a compiler of the Microsoft C++ ABI gives it,
// against the DLL built by GCC.  Compiling this file runs dbfmt.h's own
// checks of sizeof(DbFormatter) and every member's offset under this ABI.
// Running it shows that the DLL agrees: in storage of exactly
// sizeof(DbFormatter) bytes, filled with a pattern and followed by a guard,
// every member read at this compiler's offset holds what the DLL put
// there, for the first and the 64th entry of each array alike, and no call
// writes past the end.
//   dbfmt-msvc-layout-host
#include <cstddef>
#include <cstdio>
#include <new>

#include "dbfmt.h"
#include "host_runtime.h"

namespace {

constexpr unsigned char kPattern = 0xA5;
constexpr std::size_t kGuard = 64;

int failures = 0;

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

bool SameText(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

// Storage for one table and a guard after it, all in the pattern.
struct GuardedStorage {
    alignas(DbFormatter) unsigned char bytes[sizeof(DbFormatter) + kGuard];
    GuardedStorage() {
        for (unsigned char& b : bytes) b = kPattern;
    }
    bool GuardKept() const {
        for (std::size_t i = sizeof(DbFormatter); i < sizeof bytes; ++i)
            if (bytes[i] != kPattern) return false;
        return true;
    }
};

// Field i is named F<i>; its one value is a text of i + 1 letters, which
// makes its width i + 1.
void NameOf(int i, char (&name)[4]) {
    name[0] = 'F';
    name[1] = static_cast<char>('0' + i / 10);
    name[2] = static_cast<char>('0' + i % 10);
    name[3] = '\0';
}

const char kLetters[] = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";  // 64
static_assert(sizeof kLetters == DBFMT_MAX_FIELDS + 1, "one letter per field");

// One record of 64 'C' values, the pairs spelled out as a variable list.
template <int... I>
struct Indexes {};
template <int N, int... I>
struct MakeIndexes : MakeIndexes<N - 1, N - 1, I...> {};
template <int... I>
struct MakeIndexes<0, I...> {
    using type = Indexes<I...>;
};
template <int I>
auto PairPart() {
    if constexpr (I % 2 == 0)
        return static_cast<int>('C');
    else
        return static_cast<const char*>(kLetters + (DBFMT_MAX_FIELDS - 1 - I / 2));
}
template <int... I>
std::int32_t AddWideRecord(DbFormatter& table, Indexes<I...>) {
    return table.AddRecord(PairPart<I>()...);
}

void CheckFresh(const DbFormatter& t) {
    bool zero = t.fieldCount == 0 && t.recordCount == 0 && t.firstRecord == nullptr;
    for (int i = 0; i < DBFMT_MAX_FIELDS; ++i)
        zero = zero && t.fieldWidths[i] == 0 && t.fieldDecimals[i] == 0;
    Check(zero, "the constructor's zeros are where this compiler reads the members");
}

void CheckWide(const DbFormatter& t) {
    bool fields = t.fieldCount == DBFMT_MAX_FIELDS;
    for (int i = 0; i < DBFMT_MAX_FIELDS && fields; ++i) {
        char name[4];
        NameOf(i, name);
        fields = t.fieldTypes[i] == 'C' && SameText(t.fieldNames[i], name) && t.fieldWidths[i] == i + 1 &&
                 t.fieldDecimals[i] == 0;
    }
    Check(fields, "fieldTypes, fieldNames, fieldWidths and fieldDecimals hold the 64 fields");
    Check(t.recordCount == 1 && t.firstRecord != nullptr && t.currentRecord == t.firstRecord &&
              t.firstRecord->next == nullptr,
          "recordCount, firstRecord and currentRecord hold the one record");
    // RecordNode's own layout: 64 values of 1 to 64 letters, each with its newline.
    std::size_t length = 0;
    while (t.firstRecord != nullptr && t.firstRecord->text[length] != '\0') ++length;
    Check(length == 64 * 65 / 2 + 64 && t.firstRecord->capacity > length, "the record's text and capacity");
}

}  // namespace

int HostMain(int, char**) {
    GuardedStorage storage;
    DbFormatter* const table = ::new (static_cast<void*>(storage.bytes)) DbFormatter;
    Check(storage.GuardKept(), "nothing written past sizeof(DbFormatter) by the constructor");
    CheckFresh(*table);
    for (int i = 0; i < DBFMT_MAX_FIELDS; ++i) {
        char name[4];
        NameOf(i, name);
        Check(table->AddField('C', name) == DBFMT_OK, "AddField");
    }
    Check(table->AddField('C', "LAST") == DBFMT_TOO_MANY_FIELDS, "a 65th field is refused");
    Check(AddWideRecord(*table, MakeIndexes<2 * DBFMT_MAX_FIELDS>::type{}) == DBFMT_OK, "AddRecord");
    CheckWide(*table);
    Check(storage.GuardKept(), "nothing written past sizeof(DbFormatter) by AddField and AddRecord");
    table->~DbFormatter();
    Check(storage.GuardKept(), "nothing written past sizeof(DbFormatter) by the destructor");
    if (failures == 0)
        std::printf(
            "layout host (%d-bit, Microsoft C++ ABI): sizeof %u, fieldNames at %u, fieldWidths at %u, "
            "fieldDecimals at %u, firstRecord at %u, currentRecord at %u, recordCount at %u; "
            "the DLL agrees\n",
            static_cast<int>(8 * sizeof(void*)), static_cast<unsigned>(sizeof(DbFormatter)),
            static_cast<unsigned>(offsetof(DbFormatter, fieldNames)),
            static_cast<unsigned>(offsetof(DbFormatter, fieldWidths)),
            static_cast<unsigned>(offsetof(DbFormatter, fieldDecimals)),
            static_cast<unsigned>(offsetof(DbFormatter, firstRecord)),
            static_cast<unsigned>(offsetof(DbFormatter, currentRecord)),
            static_cast<unsigned>(offsetof(DbFormatter, recordCount)));
    return failures == 0 ? 0 : 1;
}
