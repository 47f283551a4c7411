// A host of the installed library: fills a small table, checks what the
// table holds, and writes the three files into the folder it is given.
// Compiled as C++11, as the oldest hosts the header serves.
#include <dbfmt.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int failures = 0;

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "host: %s\n", what);
        ++failures;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output-folder\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];

    DbFormatter table;
    Check(table.AddRecord('C', "early") == DBFMT_INVALID, "AddRecord before any field");
    Check(table.AddField('C', "NAME") == DBFMT_OK, "AddField NAME");
    Check(table.AddField('N', "QTY") == DBFMT_OK, "AddField QTY");
    Check(table.AddField('D', "DAY") == DBFMT_OK, "AddField DAY");
    const double bolts = 1.5;
    const double nuts = 12.25;
    Check(table.AddRecord('C', "Bolt", 'N', &bolts, 'D', "20261230") == DBFMT_OK, "AddRecord Bolt");
    Check(table.AddRecord('C', "Nut", 'N', &nuts, 'D', "20261231") == DBFMT_OK, "AddRecord Nut");

    Check(table.fieldCount == 3 && table.recordCount == 2, "field and record counts");
    Check(table.fieldWidths[0] == 4 && table.fieldWidths[1] == 5 && table.fieldWidths[2] == 8, "widths");
    Check(table.fieldDecimals[1] == 2, "QTY's decimal count");
    Check(table.firstRecord != nullptr && std::strcmp(table.firstRecord->text, "Bolt\n1.5\n20261230\n") == 0,
          "first record's text");
    Check(table.currentRecord != nullptr &&
              std::strcmp(table.currentRecord->text, "Nut\n12.25\n20261231\n") == 0,
          "last record's text");

    Check(table.WriteDbase((folder + "/road.dbf").c_str()) == DBFMT_OK, "WriteDbase");
    Check(table.WriteDelimited((folder + "/road.csv").c_str()) == DBFMT_OK, "WriteDelimited");
    Check(table.WriteColumns((folder + "/road.txt").c_str()) == DBFMT_OK, "WriteColumns");
    Check(table.WriteDbase((folder + "/no such folder/road.dbf").c_str()) != DBFMT_OK,
          "WriteDbase to nowhere");

    if (failures == 0) std::printf("host: table and files as expected\n");
    return failures == 0 ? 0 : 1;
}
