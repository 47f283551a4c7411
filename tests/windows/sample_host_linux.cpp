// Writes the sample tables with the Linux library, for the byte comparison
// with the Windows DLLs' files, and what the public members hold after each
// (road-members.txt, six_types-members.txt):  dbfmt_sample_host FOLDER
#include <fstream>

#include "dbfmt.h"
#include "sample_tables.h"

namespace {

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    DbFormatter road;
    DbFormatter six_types;
    return sample::WriteSampleTables(road, six_types, folder) &&
                   WriteText(folder + "road-members.txt", sample::DescribeTable(road)) &&
                   WriteText(folder + "six_types-members.txt", sample::DescribeTable(six_types))
               ? 0
               : 1;
}
