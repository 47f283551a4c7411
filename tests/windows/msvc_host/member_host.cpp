// A host built with the Microsoft C++ ABI that uses DbFormatter as any
// class: objects made and ended by scope, members called by name, linked
// with dbfmt.lib alone (no LoadLibrary, no GetProcAddress).  It writes the
// sample tables and what their public members hold into FOLDER, for the
// byte comparison with the Linux build, and checks the results that reach
// the host unchanged through the Windows calling conventions.
//   dbfmt-msvc-member-host FOLDER       (dbfmt.dll on the search path)
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

#include "dbfmt.h"
#include "host_runtime.h"
#include "sample_tables.h"

namespace {

int failures = 0;

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

// Results other than DBFMT_OK, and a table that outlives a failed call.
void CheckRefusals(const std::string& folder) {
    DbFormatter table;
    Check(table.AddRecord('C', "early") == DBFMT_INVALID, "AddRecord before any field is refused");
    Check(table.WriteDbase((folder + "none.dbf").c_str()) == DBFMT_INVALID, "WriteDbase before any field");
    Check(table.AddField('X', "BAD") == DBFMT_INVALID && table.fieldCount == 0,
          "AddField of an unknown type");
    Check(table.AddField('C', "NAME") == DBFMT_OK, "AddField NAME");
    const double number = 2.5;
    Check(table.AddRecord('N', &number) == DBFMT_INVALID && table.recordCount == 1,
          "AddRecord with a letter that is not its field's keeps the record");
    // ERROR_PATH_NOT_FOUND, as GetLastError gives it for the failed open.
    Check(table.WriteColumns((folder + "no such folder\\t.txt").c_str()) == 3,
          "WriteColumns into a missing folder returns the system's code");
    for (int i = 1; i < DBFMT_MAX_FIELDS; ++i) table.AddField('L', "FLAG");
    Check(table.AddField('L', "ONE_TOO_MANY") == DBFMT_TOO_MANY_FIELDS && table.fieldCount == 64,
          "the 65th AddField is refused");
}

#if defined(_M_IX86)
// The stack pointer, read where the macro stands.
#    define TAKE_STACK_POINTER(mark) asm volatile("movl %%esp, %0" : "=r"(mark))

// On 32-bit Windows a member that pops more or fewer argument bytes than
// the convention of its name (__thiscall, __cdecl for AddRecord) moves the
// stack pointer; the host's own code keeps it level around each call, so
// any difference is the DLL's.
void CheckStackKept(const std::string& folder) {
    const std::string path = folder + "stack.csv";
    const double number = 2.5;
    alignas(DbFormatter) unsigned char storage[sizeof(DbFormatter)];
    std::uintptr_t before = 0;
    std::uintptr_t after = 0;
    bool kept = true;
    TAKE_STACK_POINTER(before);
    DbFormatter* const t = ::new (static_cast<void*>(storage)) DbFormatter;
    TAKE_STACK_POINTER(after);
    kept = kept && before == after;
    TAKE_STACK_POINTER(before);
    t->AddField('N', "QTY");
    TAKE_STACK_POINTER(after);
    kept = kept && before == after;
    TAKE_STACK_POINTER(before);
    t->AddRecord('N', &number);
    TAKE_STACK_POINTER(after);
    kept = kept && before == after;
    TAKE_STACK_POINTER(before);
    t->WriteDbase(path.c_str());
    t->WriteDelimited(path.c_str());
    t->WriteColumns(path.c_str());
    TAKE_STACK_POINTER(after);
    kept = kept && before == after;
    TAKE_STACK_POINTER(before);
    t->~DbFormatter();
    TAKE_STACK_POINTER(after);
    kept = kept && before == after;
    Check(kept, "every member leaves the stack pointer where it found it");
}
#endif

}  // namespace

int HostMain(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    CreateDirectoryA(argv[1], nullptr);
    const std::string folder = std::string(argv[1]) + "\\";
    {
        DbFormatter road;
        DbFormatter six_types;
        Check(road.fieldCount == 0 && road.recordCount == 0 && road.firstRecord == nullptr,
              "a new table is empty");
        Check(sample::WriteSampleTables(road, six_types, folder), "writing the sample tables");
        Check(standin::WriteWholeFile((folder + "road-members.txt").c_str(), sample::DescribeTable(road)),
              "writing road-members.txt");
        Check(standin::WriteWholeFile((folder + "six_types-members.txt").c_str(),
                                      sample::DescribeTable(six_types)),
              "writing six_types-members.txt");
    }  // both destructors run here
    CheckRefusals(folder);
#if defined(_M_IX86)
    CheckStackKept(folder);
#endif
    if (failures == 0)
        std::printf("member host (%d-bit, Microsoft C++ ABI): all checks passed\n",
                    static_cast<int>(8 * sizeof(void*)));
    return failures == 0 ? 0 : 1;
}
