// A host program: fills a small inventory table, prints what the table
// holds, and writes it as road.dbf, road.csv and road.txt into the folder
// named on the command line (the current folder without one).
#include <cstdio>
#include <string>

#include "dbfmt.h"

namespace {

void PrintTable(const DbFormatter& table) {
    std::printf("%d fields, %d records\n", table.fieldCount, table.recordCount);
    for (int i = 0; i < table.fieldCount; ++i) {
        std::printf("  field %d: %-6s type %c  width %u  decimals %u\n", i, table.fieldNames[i],
                    table.fieldTypes[i], table.fieldWidths[i], table.fieldDecimals[i]);
    }
    int number = 0;
    // The record count ends the walk, not a null pointer, so an empty table's firstRecord is never
    // followed.
    for (const RecordNode* r = table.firstRecord; number < table.recordCount; r = r->next) {
        std::printf("  record %d:", number++);
        for (const char* c = r->text; *c != '\0'; ++c) {
            // The newline that ends a stored value is shown as a bar, which keeps the record on
            // one line.
            if (*c == '\n') {
                std::printf(" |");
            } else {
                std::putchar(*c);
            }
        }
        std::printf("   (capacity %u)\n", r->capacity);
    }
}

bool Check(const char* what, std::int32_t result) {
    if (result == DBFMT_OK) return true;
    // The cast shows the same 32 bits in hex: -1 would print as 0xFFFFFFFF.
    std::fprintf(stderr, "%s failed with result %d (0x%X)\n", what, result, static_cast<unsigned>(result));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? std::string(argv[1]) + "/" : std::string();

    DbFormatter table;
    // Each && stops at the first failure, so one message at most is printed. The order of the
    // fields is the order in which AddRecord below gives its values.
    bool ok = Check("AddField NAME", table.AddField('C', "NAME")) &&
              Check("AddField QTY", table.AddField('N', "QTY")) &&
              Check("AddField DAY", table.AddField('D', "DAY"));

    // Numbers are passed by address, so each needs a variable that outlives its call.
    const double bolt_qty = 1.5;
    const double nut_qty = 12.25;
    ok = ok && Check("AddRecord Bolt", table.AddRecord('C', "Bolt", 'N', &bolt_qty, 'D', "20261230")) &&
         Check("AddRecord Nut", table.AddRecord('C', "Nut", 'N', &nut_qty, 'D', "20270115"));
    if (!ok) return 1;
    PrintTable(table);

    // Each temporary path lives until the whole expression ends, so c_str() stays valid during its
    // call. If WriteDelimited fails, road.dbf is already written and road.txt is not tried.
    ok = Check("WriteDbase", table.WriteDbase((folder + "road.dbf").c_str())) &&
         Check("WriteDelimited", table.WriteDelimited((folder + "road.csv").c_str())) &&
         Check("WriteColumns", table.WriteColumns((folder + "road.txt").c_str()));
    if (ok)
        std::printf("wrote %sroad.dbf, %sroad.csv and %sroad.txt\n", folder.c_str(), folder.c_str(),
                    folder.c_str());
    return ok ? 0 : 1;
}
