// Writes the sample tables with the Linux library, for the byte comparison
// with the Windows DLLs' files:  dbfmt_sample_host FOLDER
#include "dbfmt.h"
#include "sample_tables.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    DbFormatter road;
    DbFormatter six_types;
    return sample::WriteSampleTables(road, six_types, std::string(argv[1]) + "/") ? 0 : 1;
}
