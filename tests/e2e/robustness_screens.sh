# Shared by the robustness scripts: how to reach each screen from the title
# page, and a saved pbond.dat to guard. Steps are separated by "|":
#   k:KEYS  tmux key names     t:TEXT  literal text     w:TEXT  wait for text
#   r:FILE  make a file of the work folder read-only

# name and steps, one screen a line
robustness_screens=(
    "menu|w:1) Treasury Bond Models"
    "editor|k:2|w:Enter Column to change 1-3"
    "editor-unsaved|k:2|w:Enter Column to change 1-3|t:d|w:?|t:9|k:Enter|w:day        9|w:Enter Column to change 1-3"
    "editor-day-prompt|k:2|w:Enter Column to change 1-3|t:d|w:?|t:12|w:?12"
    "editor-cell-prompt|k:2|w:Enter Column to change 1-3|t:13|w:?|t:7.2|w:?7.2"
    "import-failed|k:2|w:Enter Column to change 1-3|t:h|w:holt1.txt cannot be read"
    "results|k:2|w:Enter Column to change 1-3|k:Escape|w:1) Treasury Bond Models|k:1|w:Treasury Bond Model Results"
    "chart|k:3|w:Green is Positive - Red is Negative"
    "table|k:4|w:End-of-Month"
    "manual|k:5|w:* Users Manual *"
    "calculator|k:6|w:(c)alculate"
    "calculator-prompt|k:6|w:(c)alculate|t:1|w:?|t:1|w:?1"
    "calculator-result|k:6|w:(c)alculate|t:c|w:13.21900"
    "save-failed|r:pbond.dat|k:2|w:Enter Column to change 1-3|t:d|w:?|t:9|k:Enter|w:day        9|w:Enter Column to change 1-3|k:Escape|w:pbond.dat not saved"
    "unsaved-question|r:pbond.dat|k:2|w:Enter Column to change 1-3|k:Escape|w:pbond.dat not saved|k:Space|w:1) Treasury Bond Models|k:Escape|w:Esc again leaves without saving"
)

# Runs the steps of one screen line in the running program.
robustness_go()
{
    local steps step
    IFS='|' read -ra steps <<<"$1"
    for step in "${steps[@]:1}"; do
        case $step in
        k:*) e2e_keys "${step#k:}" ;;
        t:*) e2e_type "${step#t:}" ;;
        w:*) e2e_wait_for "${step#w:}" ;;
        r:*) chmod a-w "$E2E_WORK/${step#r:}" ;;
        *) e2e_fail "unknown step $step" ;;
        esac
    done
}

# A saved table whose every byte differs from its neighbour: day 14, month 2,
# year 1994, then 24 values.
robustness_saved_table()
{
    {
        printf '\x0e\x00\x02\x00\xca\x07'
        local i
        for ((i = 1; i <= 24; i++)); do
            printf "\\x$(printf %02x $((i * 7)))\\x$(printf %02x $((i * 3 + 1)))\\x0b\\x00\\x00\\x00\\x00\\x00"
        done
    } >"$1"
}

# Puts the saved table in the work folder, in place of one a screen made
# read-only.
robustness_restore_table()
{
    rm -f "$E2E_WORK/pbond.dat"
    cp "$E2E_DIR/pbond.saved" "$E2E_WORK/pbond.dat"
}

# The work folder holds the saved table unchanged and nothing else.
robustness_expect_table_whole()
{
    cmp -s "$E2E_WORK/pbond.dat" "$E2E_DIR/pbond.saved" || e2e_fail "$1: pbond.dat changed"
    local left
    left=$(ls -A "$E2E_WORK")
    [[ "$left" == "pbond.dat" ]] || e2e_fail "$1: files in the work folder: $left"
}
