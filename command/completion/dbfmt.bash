# bash completion for dbfmt                                 -*- shell-script -*-
#
# The options and the code page names come from the command itself, so that
# they never differ from what it takes: the options from `dbfmt --help`
# (its lines "  --name VALUE   what it does", which the command writes from
# the same table of options that its parser reads), the code page names from its
# refusal of an unknown one ("... the code pages are cp1252, cp850 or ..."),
# the input kinds of --from, the words of --delimiter and the forms of
# --text-dates likewise.

# The options of `dbfmt --help`, one a line, each with its value's name
# when it takes one: "--dbf OUT", "--date YYYY-MM-DD".
_dbfmt_options() {
    "$1" --help 2>/dev/null | sed -n 's/^  \(--[a-z0-9-]*\)\( [A-Z][A-Za-z=-]*\)\{0,1\} .*/\1\2/p'
}

# The code page names that an option ($2: --encoding or --input-encoding,
# which takes gb18030 besides) takes, from its refusal of another.
_dbfmt_code_pages() {
    "$1" convert "$2=?" 2>&1 | sed -n 's/.*the code pages are //p' | sed 's/, / /g; s/ or / /g'
}

# The input kinds that --from takes, from its refusal of another
# ("... give --from csv or --from dbase").
_dbfmt_input_kinds() {
    "$1" convert '--from=?' 2>&1 | sed -n 's/.*; give --from \([a-z]*\) or --from \([a-z]*\)$/\1 \2/p'
}

# The forms that --text-dates takes, from its refusal of another
# ("... give --text-dates iso (YYYY-MM-DD) or --text-dates us (MM/DD/YYYY)").
_dbfmt_date_forms() {
    "$1" convert '--text-dates=?' 2>&1 |
        sed -n 's/.*; give --text-dates \([a-z]*\) .* or --text-dates \([a-z]*\) .*/\1 \2/p'
}

# The delimiters of --delimiter that are words, from its refusal of another
# ("... is not one of , ; | tab and whitespace (...").
_dbfmt_delimiter_words() {
    "$1" convert '--delimiter=?' 2>&1 | sed -n 's/.*is not one of .* | \([a-z]*\) and \([a-z]*\) (.*/\1 \2/p'
}

# The forms that --date-format takes, from its refusal of another
# ("... give DD.MM.YYYY, DD/MM/YYYY, MM/DD/YYYY or YYYY/MM/DD").
_dbfmt_date_formats() {
    "$1" convert '--date-format=?' 2>&1 | sed -n 's/.*is no date form; give //p' | sed 's/, / /g; s/ or / /g'
}

# Puts $1 before every reply.
_dbfmt_prefix() {
    [ -n "$1" ] || return 0
    local i
    for i in "${!COMPREPLY[@]}"; do COMPREPLY[i]=$1${COMPREPLY[i]}; done
}

_dbfmt() {
    local command=$1 cur=${COMP_WORDS[COMP_CWORD]} prev="" joined=""
    [ "$COMP_CWORD" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--encoding=cp" comes as "--encoding" "=" "cp" where = breaks words
    # (bash's default), else as one word whose values keep "--encoding=".
    if [ "$prev" = "=" ] && [ "$COMP_CWORD" -gt 1 ]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == --*=* ]]; then
        prev=${cur%%=*}
        joined=$prev=
        cur=${cur#*=}
    fi
    COMPREPLY=()

    if [ "$COMP_CWORD" -eq 1 ]; then
        mapfile -t COMPREPLY < <(compgen -W "convert --help --version" -- "$cur")
        return 0
    fi
    [ "${COMP_WORDS[1]}" = convert ] || return 0

    local options value_name
    options=$(_dbfmt_options "$command")
    if [[ $prev == --* ]]; then
        # The option before the word: its value's name, if it takes one.
        value_name=$(printf '%s\n' "$options" | awk -v option="$prev" '$1 == option { print $2 }')
        case $value_name in
            "") ;;
            OUT | FILE)
                compopt -o filenames 2>/dev/null
                mapfile -t COMPREPLY < <(compgen -f -- "$cur")
                _dbfmt_prefix "$joined"
                return 0
                ;;
            *)
                if [[ $prev == *-encoding ]]; then
                    mapfile -t COMPREPLY < <(compgen -W "$(_dbfmt_code_pages "$command" "$prev")" -- "$cur")
                    _dbfmt_prefix "$joined"
                elif [ "$prev" = --from ]; then
                    mapfile -t COMPREPLY < <(compgen -W "$(_dbfmt_input_kinds "$command")" -- "$cur")
                    _dbfmt_prefix "$joined"
                elif [ "$prev" = --delimiter ]; then
                    mapfile -t COMPREPLY < <(compgen -W "$(_dbfmt_delimiter_words "$command")" -- "$cur")
                    _dbfmt_prefix "$joined"
                elif [ "$prev" = --date-format ]; then
                    mapfile -t COMPREPLY < <(compgen -W "$(_dbfmt_date_formats "$command")" -- "$cur")
                    _dbfmt_prefix "$joined"
                elif [ "$prev" = --text-dates ]; then
                    mapfile -t COMPREPLY < <(compgen -W "$(_dbfmt_date_forms "$command")" -- "$cur")
                    _dbfmt_prefix "$joined"
                fi
                return 0
                ;;
        esac
    fi
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(printf '%s\n' "$options" | cut -d' ' -f1)" -- "$cur")
        return 0
    fi
    # The input.
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}

complete -F _dbfmt dbfmt
