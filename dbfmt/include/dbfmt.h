/*
 * dbfmt: collect a typed table in memory and write it as a dBASE III table
 * file, a comma-separated text file and a column-aligned text file.
 *
 * CONTRACT
 *
 * Calling order
 *   1. Reserve storage for one DbFormatter (on the stack, in a struct, with
 *      new) and run its constructor.  The constructor allocates nothing and
 *      cannot fail.
 *   2. AddField once per field, at most DBFMT_MAX_FIELDS times.
 *   3. AddRecord once per record.  The list is pairs of a type letter and a
 *      pointer to the value, in field order; a letter 0 ends it early, and
 *      after the last field's value nothing more is read:
 *          double qty = 1.5; char ok = 1;
 *          t.AddRecord('C', "Bolt", 'N', &qty, 'D', "20261230", 'L', &ok, 0);
 *        'C' const char*  text, stored unchanged
 *        'D' const char*  date YYYYMMDD        'T' const char*  time HHMMSShh
 *        'F', 'N' const double*                'L' const char*  flag, 0 = F
 *      A null pointer, for any letter, is a missing value: it is written as
 *      empty (spaces in the dBASE file, "?" for a logical; nothing in the
 *      text files), changes no column figure, and the list goes on with the
 *      next pair.  inf, -inf and nan are blank in the dBASE file.  A 'C',
 *      'D' or 'T' text holding a newline ('\n') is refused (DBFMT_INVALID).
 *   4. Any of WriteDbase, WriteDelimited, WriteColumns, in any order and as
 *      often as wanted.  Writers never change the table, so records may be
 *      added between writes and appear in every later file.
 *   5. Run the destructor (it releases everything the object owns), then
 *      release or reuse the storage.
 *   AddRecord and the writers return DBFMT_INVALID until a field exists;
 *   AddField after records exist is accepted (earlier records then hold no
 *   value for the new field, and read back as empty).
 *
 * Ownership
 *   The host owns the object's storage.  The object owns every field name
 *   buffer and every RecordNode with its text, and releases them in its
 *   destructor.  No pointer the host passes is kept: names and values are
 *   copied during the call, a path is used only during its writer's call.
 *   The public members may be read (they describe the table).  A host may
 *   also set fieldWidths and fieldDecimals between calls to shape the files
 *   (a layout a receiving system prescribes), to any value: the writers
 *   take them as they find them, and AddRecord raises them again as its
 *   values need.  Writing any other member breaks the object.  With
 *   figures a host set:
 *     - a "C", "D", "T" or "L" value longer than its field's width is cut
 *       there, in every file;
 *     - a number is never cut and never rounded.  The text files write it
 *       whole, padded to the decimal count.  A dBASE field (min(width, 254)
 *       bytes) holds the number or nothing: its point form with the zeros
 *       up to the decimal count that fit; where the point form itself does
 *       not fit, the same number without the point that ends a whole
 *       number (222222222222222000 for 2.22222222222222e+17 in 18 bytes)
 *       or without the 0 before the point of a number below 1 (-.5 in 3);
 *       where no such form fits, the field is filled with '*', as dBASE
 *       writers fill a field too narrow for its number, and readers take it
 *       for a missing value (1e+19, 20 digits, in 19 bytes).  A host that
 *       wants numbers rounded to a field's decimals rounds them before
 *       AddRecord.  The descriptor carries the decimal count's low byte.
 *
 * Threads
 *   The library has no global state, no threads and no locks.  One object
 *   is used by one thread at a time; different objects may be used on
 *   different threads at once.
 *
 * Result codes (std::int32_t)
 *   DBFMT_OK               done.
 *   DBFMT_TOO_MANY_FIELDS  AddField: 64 fields exist already; nothing changed.
 *   DBFMT_INVALID          AddField: unknown type letter or null name;
 *                          nothing changed.  AddRecord: no field defined
 *                          (nothing changed), or a letter does not match its
 *                          field's type or a text value holds a newline (the
 *                          new record stays, with the values before that one;
 *                          that field's width is unchanged).
 *                          Writers: no field defined or null path; no file
 *                          is touched.
 *   DBFMT_NAME_TRUNCATED   AddField: the name was longer than DBFMT_NAME_MAX
 *                          bytes; the field IS defined, with the first 256.
 *   DBFMT_BUFFER_TOO_SMALL internal only; no entry point returns it.
 *   DBFMT_NO_MEMORY        memory could not be obtained.  AddField: nothing
 *                          changed.  AddRecord: the record stays with the
 *                          values stored before the failure.  Writers: the
 *                          file holds what was written so far (no end byte,
 *                          no last line end).
 *   any other value        a writer could not open its file, or a write or
 *                          the close failed: the operating system's error
 *                          code for that call (errno on POSIX, e.g. ENOSPC
 *                          for a full disk; GetLastError() on Windows, e.g.
 *                          ERROR_DISK_FULL, or ERROR_WRITE_FAULT where the C
 *                          run-time failed without a code of Windows'; never
 *                          0).  A failed open creates no file; after a failed
 *                          write the file is closed with what it holds.
 *   A writer that returns DBFMT_OK has handed every byte to the system and
 *   closed the file.
 *
 * Nothing is logged or shown, no exception leaves the library, and no
 * environment variable, setting or file other than the named path is read.
 */
#ifndef DBFMT_H
#define DBFMT_H

#include <cstddef>
#include <cstdint>

#define DBFMT_VERSION_MAJOR 1
#define DBFMT_VERSION_MINOR 0
#define DBFMT_VERSION_PATCH 0
/* major * 10000 + minor * 100 + patch, for comparisons in #if */
#define DBFMT_VERSION 10000
#define DBFMT_VERSION_STRING "1.0.0"

/* DBFMT_API marks the class whose members the library exports.  The
 * library's own build defines DBFMT_BUILDING; code linked with the library's
 * objects directly (its own tests) defines DBFMT_STATIC.  On Windows the
 * export definition file numbers the entry points, so the build adds no
 * name exports of its own; hosts import. */
#if defined(_WIN32) || defined(__CYGWIN__)
#    if defined(DBFMT_BUILDING) || defined(DBFMT_STATIC)
#        define DBFMT_API
#    else
#        define DBFMT_API __declspec(dllimport)
#    endif
#elif defined(DBFMT_BUILDING) && defined(__GNUC__)
#    define DBFMT_API __attribute__((visibility("default")))
#else
#    define DBFMT_API
#endif

/* Result codes. */
constexpr std::int32_t DBFMT_OK = 0;
constexpr std::int32_t DBFMT_TOO_MANY_FIELDS = 0x3501;
constexpr std::int32_t DBFMT_INVALID = 0x3502;
constexpr std::int32_t DBFMT_NAME_TRUNCATED = 0x3503;
constexpr std::int32_t DBFMT_BUFFER_TOO_SMALL = 0x3504;
constexpr std::int32_t DBFMT_NO_MEMORY = 0x3505;

/* Limits. */
constexpr int DBFMT_MAX_FIELDS = 64;         /* fields per table */
constexpr int DBFMT_NAME_MAX = 256;          /* bytes of a field name kept */
constexpr int RECORD_INITIAL_CAPACITY = 512; /* bytes of a new record text */
constexpr int DBASE_FIELD_MAX = 254;         /* bytes of a dBASE field */

/* One record: its values in field order, each followed by '\n', the whole
 * ended by a NUL, in a buffer of `capacity` bytes (512 * 2^k). */
struct RecordNode {
    char* text;
    std::uint32_t capacity;
    RecordNode* next;
};

/* The table.  The layout is part of the binary interface: hosts reserve
 * the storage, so members and their order never change.
 *
 * fieldWidths[i]   the width the files use: for "C" the longest text,
 *                  staying at 65535 where a text is longer (the text files
 *                  still write it whole); for "F" and "N" the longest
 *                  number as written, the longer of its stored text and
 *                  its dBASE text at fieldDecimals[i] (point form, padded
 *                  with zeros), so no field or cell is shorter than its
 *                  numbers; 8 for "D" and "T", 1 for "L" once a value was
 *                  given.  Never falls.
 * fieldDecimals[i] most fraction digits of an "F" or "N" field's numbers,
 *                  each counted on the number's fraction at 12 significant
 *                  digits; never falls, saturates at 65535.
 * Numbers are stored as %.15g text, except that point form always ends in
 * a point when it has no fraction digits (12.0 is "12.", 1e+20 stays). */
class DBFMT_API DbFormatter {
public:
    DbFormatter();
    ~DbFormatter();
    DbFormatter(const DbFormatter&) = delete;
    DbFormatter& operator=(const DbFormatter&) = delete;

    /* type: one of 'C' 'D' 'F' 'L' 'N' 'T'.  name: NUL-terminated; copied. */
    std::int32_t AddField(char type, const char* name);
    /* type and the variable list: see "Calling order" above. */
    std::int32_t AddRecord(int type, ...);
    /* Create or empty the file at path and write the whole table. */
    std::int32_t WriteDbase(const char* path);
    std::int32_t WriteDelimited(const char* path);
    std::int32_t WriteColumns(const char* path);

    std::uint16_t fieldCount;
    char fieldTypes[64];
    char* fieldNames[64]; /* owned 257-byte buffers */
    std::uint16_t fieldWidths[64];
    std::uint16_t fieldDecimals[64];
    RecordNode* firstRecord;   /* null while recordCount is 0 */
    RecordNode* currentRecord; /* the last record */
    std::int32_t recordCount;
};

/* The layout hosts depend on, for 64-bit and 32-bit targets. */
#define DBFMT_LAYOUT_(m, off64, off32)                                                  \
    static_assert(offsetof(DbFormatter, m) == (sizeof(void*) == 8 ? (off64) : (off32)), \
                  "DbFormatter layout: " #m)
/* The first two members lie at the same offsets on both targets. */
static_assert(offsetof(DbFormatter, fieldCount) == 0, "DbFormatter layout: fieldCount");
static_assert(offsetof(DbFormatter, fieldTypes) == 2, "DbFormatter layout: fieldTypes");
DBFMT_LAYOUT_(fieldNames, 72, 68);
DBFMT_LAYOUT_(fieldWidths, 584, 324);
DBFMT_LAYOUT_(fieldDecimals, 712, 452);
DBFMT_LAYOUT_(firstRecord, 840, 580);
DBFMT_LAYOUT_(currentRecord, 848, 584);
DBFMT_LAYOUT_(recordCount, 856, 588);
#undef DBFMT_LAYOUT_
static_assert(sizeof(DbFormatter) == (sizeof(void*) == 8 ? 864 : 592), "DbFormatter size");
static_assert(offsetof(RecordNode, capacity) == sizeof(void*), "RecordNode layout: capacity");
static_assert(offsetof(RecordNode, next) == 2 * sizeof(void*), "RecordNode layout: next");
static_assert(sizeof(RecordNode) == 3 * sizeof(void*), "RecordNode size");

#endif /* DBFMT_H */
