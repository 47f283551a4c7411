// The three files written from a table given a part at a time
// (table_parts.h), byte for byte as the library's WriteDbase,
// WriteDelimited and WriteColumns write the whole table: the same head,
// layouts and record walk (dbfmt/writers), run over each part in turn.
// Each file is a writer handed every part of one walk, so that one walk
// writes every file.
#ifndef DBFMT_COMMAND_OUTPUT_PART_WRITERS_H
#define DBFMT_COMMAND_OUTPUT_PART_WRITERS_H

#include <cstdint>
#include <memory>
#include <string>

#include "dbfmt.h"
#include "output/display_columns.h"
#include "rows/rendered_part.h"

namespace dbfmt_cli {

// Whether the text files' lines go to the system a buffer at a time (a
// temporary file, put in place when whole) or each as it ends (a pipe or a
// terminal written as it is, as the library's entry points write).
enum class Lines { kBuffered, kFlushed };

enum class TextKind { kCommaSeparated, kColumnAligned };

// One file, written a part at a time: Write with each part in order (the
// first opens the file and writes its head), then Close once.
class PartWriter {
public:
    virtual ~PartWriter() = default;
    // false when the file failed or memory ran out: Close tells which.
    // rendered: the part's records rendered already, when not null and
    // they hold this file's bytes.
    virtual bool Write(dbfmt::WideTable& part, const RenderedBytes* rendered) = 0;
    // Whether Write reads the part itself, given rendered (else the part
    // need not be shown as the text files show it).
    virtual bool ReadsPart(const RenderedBytes* rendered) const {
        (void)rendered;
        return true;
    }
    // Ends the file after a walk that ended with walked (DBFMT_OK, or the
    // code of a part that could not be made).  Returns DBFMT_OK,
    // DBFMT_INVALID (no fields), DBFMT_NO_MEMORY or the system's error
    // code: the file's own failure first, else walked.
    virtual std::int32_t Close(std::int32_t walked) = 0;
};

// WriteDbase's file; its header counts records, every part's together.
std::unique_ptr<PartWriter> DbaseWriter(const std::string& path, std::uint32_t records);

// WriteDelimited's or WriteColumns' file.
std::unique_ptr<PartWriter> TextWriter(TextKind kind, const std::string& path, Lines lines);

// The column-aligned file by display columns (display_columns.h), laid
// out by measured: every part observed before the first Write.
class DisplayWriter : public PartWriter {
public:
    DisplayWriter(std::string path, const DisplayColumns& measured)
        : path_(std::move(path)), measured_(measured) {}
    bool Write(dbfmt::WideTable& part, const RenderedBytes* rendered) override;
    std::int32_t Close(std::int32_t walked) override;

private:
    std::string path_;
    const DisplayColumns& measured_;
    DisplayColumns columns_;
    std::int32_t opened_ = DBFMT_OK;
    bool out_of_memory_ = false;
};

}  // namespace dbfmt_cli

#endif
