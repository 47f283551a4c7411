/*
 * Gathers what the writers need from the options and the conversion's notes. It changes the notes:
 * a second call with the same ones would find no text cuts or number forms.
 */
#include "output_settings.h"

namespace dbfmt_cli {

OutputSettings SettingsOf(const Options& options, TableNotes& notes) {
    OutputSettings settings;
    settings.encoding = options.conversion.encoding;
    if (notes.names_differ) settings.dbase_names = notes.dbase_names;
    settings.date = options.date;
    settings.iso_text_dates = options.iso_text_dates;
    settings.text_cuts.swap(notes.text_cuts);
    settings.utf8_texts = notes.text_bytes == TextBytes::kUtf8;
    // A template's byte stands as it is: 0x57 and 0x03 both name cp1252.
    const unsigned char template_byte = options.conversion.layout_template.language_driver;
    // The template's byte wins, then the encoding's own; 0 when there is neither.
    settings.language_driver = template_byte != 0 ? template_byte
                               : options.conversion.encoding != nullptr
                                   ? options.conversion.encoding->language_driver
                                   : 0;
    settings.text_widths = notes.text_widths;
    settings.number_forms.swap(notes.number_forms);
    return settings;
}

}  // namespace dbfmt_cli
