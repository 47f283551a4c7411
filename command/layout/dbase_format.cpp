// The steps that a dBASE table supplies: its descriptors, the checks of
// the fields chosen, and its records as rows.
#include "encodings/text_forms.h"
#include "input/dbase/dbase_input.h"
#include "input/dbase/dbase_rows.h"
#include "input/input_decoding.h"
#include "input/releasing_rows.h"
#include "layout/dbase_layout.h"
#include "layout/input_formats.h"

namespace dbfmt_cli {

namespace {

class DbaseTable : public InputFormat {
public:
    bool Open(InputText& input, ConversionOptions& options, Problems& problems, TableNotes& notes) override {
        // Texts of ASCII alone need no look for the .cpg of a dBASE output.
        // The memo file is read where the records point, so its texts are
        // looked at as they come.
        input.ascii = FirstHighByteIn(input.text) == input.text.size() && input.memo_file.file == nullptr &&
                      !HoldsHighByte(input.memo_file.bytes);
        return OpenDbaseInput(input, options.input_encoding, dbase_, problems, notes);
    }

    // No type is left to infer or require: every descriptor gives one.
    bool ReadHeader(InputText& input, const ConversionOptions&, Header& header, Problems& problems,
                    TableNotes& notes) override {
        return ReadDbaseHeader(input, dbase_, header, problems, notes);
    }

    bool CheckFields(const InputText& input, const Header& header, Problems& problems) override {
        return CheckDbaseFields(input, dbase_, header, problems);
    }

    // The values of the fields chosen alone are read.
    std::unique_ptr<RowSource> Rows(const InputText& input, const Header& header) const override {
        std::vector<bool> read(dbase_.layout.fields.size(), false);
        for (std::size_t i = 0; i < header.fields.size(); ++i) read[header.ColumnNumber(i) - 1] = true;
        return ReleasingBehind(input.text, std::unique_ptr<RowSource>(new DbaseRows(input, dbase_, read)));
    }

private:
    DbaseInput dbase_;
};

}  // namespace

std::unique_ptr<InputFormat> DbaseFormat() { return std::unique_ptr<InputFormat>(new DbaseTable()); }

}  // namespace dbfmt_cli
