// The libFuzzer entry point for the dbfmt command's argument parser.  The
// input is the arguments after the program's name, each ended by a NUL
// byte (an input whose first byte is odd gets "convert" put first, so
// that most inputs reach the options).  Then:
// - a refusal says why in words;
// - an accepted conversion has an input and at least one output (or
//   --plan, which writes none), no
//   output empty, no two outputs of one name, a type for every --schema
//   name, a code page for --encoding, a one-byte one for --substitute
//   (or a template that may give one), no --schema beside a template,
//   and every column of --select and --exclude counted from 1, every range
//   running up;
// - a dBASE input (--from dbase, or a name ending in .dbf) has none of
//   the options of CSV forms;
// - the options written back as arguments in their plainest spelling
//   parse again to the same options;
// - a plan's --schema value for fields named by the arguments, each with
//   a type and a size, parses back to the same names and layouts.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command_checks.h"
#include "command_line.h"
#include "layout/types/field_types.h"

namespace {

using namespace dbfmt_cli;

constexpr std::size_t kMostArguments = 64;

// Equal as the conversion reads them: the same kind and numbers, and the
// same text where it may be a name.
bool SameRefs(const std::vector<ColumnRef>& a, const std::vector<ColumnRef>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].first != b[i].first || a[i].last != b[i].last) return false;
        if (a[i].kind != ColumnRef::Kind::kNumbers && a[i].text != b[i].text) return false;
    }
    return true;
}

// A list as --select takes it back: names and what may be names as
// given, the numbers of #N, #A-B and #A- written out from their values.
std::string Joined(const std::vector<ColumnRef>& refs) {
    std::string text;
    for (const ColumnRef& ref : refs) {
        std::string item = ref.text;
        if (ref.kind == ColumnRef::Kind::kNumbers) {
            item = "#" + std::to_string(ref.first);
            if (ref.last == ColumnRef::kToLast) item += "-";
            if (ref.last != ColumnRef::kToLast && ref.last != ref.first)
                item += "-" + std::to_string(ref.last);
        }
        text += (text.empty() ? "" : ",") + item;
    }
    return text;
}

bool SameFields(const std::vector<FieldSpec>& x, const std::vector<FieldSpec>& y) {
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const FieldSpec& f = x[i];
        const FieldSpec& g = y[i];
        if (f.name != g.name || f.type != g.type || f.pinned != g.pinned || f.width != g.width ||
            f.decimals != g.decimals)
            return false;
    }
    return true;
}

bool SameOptions(const Options& a, const Options& b) {
    if (a.action != b.action || a.input != b.input || a.strict != b.strict) return false;
    const ConversionOptions& x = a.conversion;
    const ConversionOptions& y = b.conversion;
    if (x.has_schema != y.has_schema || !SameFields(x.schema, y.schema)) return false;
    if (x.substitute != y.substitute || a.date.given != b.date.given ||
        (a.date.given && std::memcmp(a.date.bytes, b.date.bytes, 3) != 0))
        return false;
    if (x.dialect.delimiter != y.dialect.delimiter || x.dialect.skip_lines != y.dialect.skip_lines ||
        x.dialect.no_header != y.dialect.no_header || x.input_encoding != y.input_encoding ||
        x.decimal_comma != y.decimal_comma || x.plan != y.plan || x.input_kind != y.input_kind ||
        x.input_kind_given != y.input_kind_given)
        return false;
    if (x.columns.has_select != y.columns.has_select || !SameRefs(x.columns.select, y.columns.select) ||
        !SameRefs(x.columns.exclude, y.columns.exclude))
        return false;
    if (x.infer != y.infer || x.all_text != y.all_text || x.null_texts != y.null_texts ||
        x.renames != y.renames)
        return false;
    if (x.join_lines != y.join_lines || x.encoding != y.encoding || x.dbase_output != y.dbase_output)
        return false;
    if (x.layout_template.path != y.layout_template.path) return false;
    if (a.outputs.size() != b.outputs.size()) return false;
    for (std::size_t i = 0; i < a.outputs.size(); ++i) {
        if (a.outputs[i].kind != b.outputs[i].kind || a.outputs[i].path != b.outputs[i].path) return false;
    }
    return true;
}

// The options as arguments: each option spelled --name=VALUE, the input
// after "--" so that no input is taken for an option.
std::vector<std::string> Spelled(const Options& options) {
    std::vector<std::string> arguments = {"dbfmt", "convert"};
    const ConversionOptions& conversion = options.conversion;
    if (conversion.has_schema) arguments.push_back("--schema=" + SchemaText(conversion.schema));
    if (conversion.infer) arguments.push_back("--infer");
    if (conversion.all_text) arguments.push_back("--all-text");
    if (conversion.join_lines) arguments.push_back("--join-lines");
    if (options.strict) arguments.push_back("--strict");
    for (const std::string& text : conversion.null_texts) arguments.push_back("--null=" + text);
    for (const auto& rename : conversion.renames)
        arguments.push_back("--rename=" + rename.first + "=" + rename.second);
    if (conversion.encoding != nullptr)
        arguments.push_back(std::string("--encoding=") + conversion.encoding->name);
    if (conversion.substitute != 0) arguments.push_back(std::string("--substitute=") + conversion.substitute);
    if (conversion.layout_template.Given())
        arguments.push_back("--layout-from=" + conversion.layout_template.path);
    if (options.date.given) {
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", options.date.bytes[0] + 1900,
                      options.date.bytes[1], options.date.bytes[2]);
        arguments.push_back(std::string("--date=") + date);
    }
    if (conversion.input_kind_given)
        arguments.push_back(conversion.input_kind == InputKind::kDbase ? "--from=dbase" : "--from=csv");
    // A dBASE input takes none of the options of CSV forms.
    const char delimiter = conversion.dialect.delimiter;
    if (conversion.input_kind == InputKind::kCsv) {
        arguments.push_back("--delimiter=" +
                            (delimiter == '\t' ? std::string("tab") : std::string(1, delimiter)));
        arguments.push_back("--skip-lines=" + std::to_string(conversion.dialect.skip_lines));
    }
    if (conversion.dialect.no_header) arguments.push_back("--no-header");
    if (conversion.input_encoding != nullptr)
        arguments.push_back(std::string("--input-encoding=") + conversion.input_encoding->name);
    if (conversion.decimal_comma) arguments.push_back("--decimal-comma");
    if (conversion.plan) arguments.push_back("--plan");
    if (conversion.columns.has_select) arguments.push_back("--select=" + Joined(conversion.columns.select));
    if (!conversion.columns.exclude.empty())
        arguments.push_back("--exclude=" + Joined(conversion.columns.exclude));
    for (const OutputRequest& output : options.outputs) {
        const char* name = output.kind == OutputKind::kDbase            ? "--dbf="
                           : output.kind == OutputKind::kCommaSeparated ? "--csv="
                                                                        : "--txt=";
        arguments.push_back(name + output.path);
    }
    arguments.push_back("--");
    arguments.push_back(options.input);
    return arguments;
}

bool Parse(const std::vector<std::string>& arguments, Options& options, std::string& error) {
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(arguments.size()), argv.data(), options, error);
}

void CheckAccepted(const Options& options) {
    if (options.action != Options::Action::kConvert) return;
    FUZZ_CHECK(!options.outputs.empty() || options.conversion.plan);
    for (std::size_t i = 0; i < options.outputs.size(); ++i) {
        FUZZ_CHECK(!options.outputs[i].path.empty());
        for (std::size_t j = 0; j < i; ++j) FUZZ_CHECK(options.outputs[i].path != options.outputs[j].path);
        if (options.outputs[i].kind == OutputKind::kDbase) FUZZ_CHECK(options.conversion.dbase_output);
    }
    if (options.conversion.has_schema) {
        FUZZ_CHECK(!options.conversion.schema.empty());
        for (const FieldSpec& field : options.conversion.schema) {
            FUZZ_CHECK(!field.name.empty());
            FUZZ_CHECK(TypeLetter(field.type) == field.type && field.type != 0);
        }
    }
    for (const auto& rename : options.conversion.renames) FUZZ_CHECK(!rename.second.empty());
    const ConversionOptions& conversion = options.conversion;
    if (conversion.input_kind == InputKind::kDbase)
        FUZZ_CHECK(conversion.dialect.delimiter == ',' && conversion.dialect.skip_lines == 0 &&
                   !conversion.dialect.no_header && !conversion.decimal_comma);
    // --substitute only with a one-byte page, whose missing characters it
    // stands in for (a template's page is told once the template is read).
    const CodePage* encoding = options.conversion.encoding;
    const LayoutTemplate& layout = options.conversion.layout_template;
    FUZZ_CHECK(options.conversion.substitute == 0 || (encoding != nullptr && !encoding->utf8) ||
               (encoding == nullptr && layout.Given()));
    // A template gives the layout: no --schema beside it, and it is no output.
    FUZZ_CHECK(!(layout.Given() && options.conversion.has_schema));
    FUZZ_CHECK(!layout.Given() || layout.path != "-");
    for (const OutputRequest& output : options.outputs)
        FUZZ_CHECK(!layout.Given() || output.path != layout.path);
    for (const auto* refs : {&options.conversion.columns.select, &options.conversion.columns.exclude}) {
        for (const ColumnRef& ref : *refs) {
            FUZZ_CHECK(!ref.text.empty());
            if (ref.kind == ColumnRef::Kind::kName) continue;
            FUZZ_CHECK(ref.first >= 1 && ref.last >= ref.first);
        }
    }
}

// Fields named by the arguments (each once: --schema names a field once),
// with a type and a size from the name's bytes, as a plan may show them.
std::vector<FieldSpec> PlannedFields(const std::vector<std::string>& arguments) {
    static const char kTypes[] = "CDFLNT";
    std::vector<FieldSpec> fields;
    for (const std::string& name : arguments) {
        bool seen = name.empty();
        for (const FieldSpec& field : fields) seen = seen || field.name == name;
        if (seen) continue;
        FieldSpec field;
        field.name = name;
        field.type = kTypes[name.size() % 6];
        const bool numeric = field.type == 'N' || field.type == 'F';
        field.pinned = numeric || field.type == 'C';
        if (field.pinned) field.width = 1 + static_cast<unsigned char>(name.back()) % 254;
        if (numeric) field.decimals = static_cast<unsigned char>(name.front()) % field.width;
        fields.push_back(field);
    }
    return fields;
}

void CheckPlanSchema(const std::vector<std::string>& arguments) {
    const std::vector<FieldSpec> fields = PlannedFields(arguments);
    if (fields.empty()) return;
    std::vector<FieldSpec> parsed;
    std::string error;
    FUZZ_CHECK(ParseSchema(SchemaText(fields), parsed, error));
    FUZZ_CHECK(SameFields(fields, parsed));
}

void Run(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments = {"dbfmt"};
    if (size > 0 && (data[0] & 1) != 0) arguments.push_back("convert");
    std::string current;
    for (std::size_t i = 0; i < size && arguments.size() < kMostArguments; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty() && arguments.size() < kMostArguments) arguments.push_back(current);
    CheckPlanSchema(std::vector<std::string>(arguments.begin() + 1, arguments.end()));

    Options options;
    std::string error;
    if (!Parse(arguments, options, error)) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    FUZZ_CHECK(error.empty());
    CheckAccepted(options);
    if (options.action != Options::Action::kConvert) return;
    Options again;
    FUZZ_CHECK(Parse(Spelled(options), again, error));
    FUZZ_CHECK(SameOptions(options, again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run(data, size);
    return 0;
}
