// The code pages of the language-driver byte (29) of a dBASE header:
// DbaseCodePageName of dbase_reader.h.
#include "input/dbase/dbase_reader.h"

namespace dbfmt_cli {

namespace {

struct CodePageByte {
    unsigned char byte;
    const char* name;
};

// The language-driver bytes of the code pages the command knows, as
// FoxPro, dBASE and the readers that follow them (dbfread, Python's dbf
// module) take them, the national variants of the DOS pages with them;
// 0xCC, Visual FoxPro's byte for cp1257, which dbfread lacks, is the
// one the command writes.  0x57 ("ANSI") is read as cp1252, as dbfread
// and the dbf module read it; the command writes it for ISO-8859-1,
// which agrees with cp1252 on every byte but 0x80-0x9F, where ISO-8859-1
// has only control characters, which no text table holds.  Each East
// Asian page has two bytes, as GDAL, dbfread and the dbf module read
// them: FoxPro's for DOS (0x13, 0x4D, 0x4E, 0x4F, which the command
// writes) and for Windows (0x7B, 0x7A, 0x79, 0x78).
const CodePageByte kCodePageBytes[] = {
    {0x01, "cp437"},  {0x09, "cp437"},  {0x0B, "cp437"},  {0x0D, "cp437"},  {0x0F, "cp437"},
    {0x11, "cp437"},  {0x15, "cp437"},  {0x18, "cp437"},  {0x19, "cp437"},  {0x1B, "cp437"},
    {0x02, "cp850"},  {0x0A, "cp850"},  {0x0E, "cp850"},  {0x10, "cp850"},  {0x12, "cp850"},
    {0x14, "cp850"},  {0x16, "cp850"},  {0x1A, "cp850"},  {0x1D, "cp850"},  {0x25, "cp850"},
    {0x37, "cp850"},  {0x03, "cp1252"}, {0x57, "cp1252"}, {0x58, "cp1252"}, {0x59, "cp1252"},
    {0x08, "cp865"},  {0x17, "cp865"},  {0x66, "cp865"},  {0x1F, "cp852"},  {0x22, "cp852"},
    {0x23, "cp852"},  {0x40, "cp852"},  {0x64, "cp852"},  {0x26, "cp866"},  {0x65, "cp866"},
    {0xC8, "cp1250"}, {0xC9, "cp1251"}, {0xCA, "cp1254"}, {0xCB, "cp1253"}, {0xCC, "cp1257"},
    {0x13, "cp932"},  {0x7B, "cp932"},  {0x4D, "cp936"},  {0x7A, "cp936"},  {0x4E, "cp949"},
    {0x79, "cp949"},  {0x4F, "cp950"},  {0x78, "cp950"},
};

}  // namespace

const char* DbaseCodePageName(unsigned char language_driver) {
    for (const CodePageByte& page : kCodePageBytes)
        if (page.byte == language_driver) return page.name;
    return nullptr;
}

}  // namespace dbfmt_cli
