#!/usr/bin/env bash
# On a terminal of 256 colours the PC's colours go out as fixed ones, the
# same whatever the theme, bright ones without bold: white on blue as 231 on
# 19, the title page's light blue shade as 63. --colours=terminal and
# PBOND_COLOURS=terminal keep the theme's 16 (97 on 44, 94), --colours=pc
# the PC's whatever the environment says. The chart's bars take their fixed
# colours too.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
export E2E_RAW_COLOURS=1

check()
{
    local what=$1 menu=$2 shade=$3 bar=$4
    e2e_wait_for "1) Treasury Bond Models"
    e2e_expect_eq "$(e2e_style_at 10 13)" "$menu" "$what: a menu entry"
    e2e_expect_eq "$(e2e_style_at 0 0)" "$shade" "$what: the shade"
    e2e_keys 3
    e2e_wait_for "Green is Positive - Red is Negative"
    sleep 0.2
    e2e_expect_eq "$(e2e_style_at 12 63)" "$bar" "$what: the green bar"
    e2e_keys x
    e2e_wait_for "1) Treasury Bond Models"
    # No bold anywhere: the colours alone are bright.
    [[ "$(e2e_tmux capture-pane -p -e -t "$E2E_SESSION")" != *$'\033[1m'* ]] || e2e_fail "$what: bold"
    e2e_keys Escape
    e2e_expect_eq "$(e2e_wait_exit)" 0 "$what: exit status"
}

e2e_start
check "the PC's colours" "38;5;231 48;5;19" "38;5;63 48;5;16" "38;5;34 48;5;16"
e2e_start --colours=terminal
check "--colours=terminal" "97 44" "94 40" "32 40"
e2e_start_in "$E2E_WORK" /usr/bin/env PBOND_COLOURS=terminal "$E2E_BIN"
check "PBOND_COLOURS=terminal" "97 44" "94 40" "32 40"
# The command line wins over the environment.
e2e_start_in "$E2E_WORK" /usr/bin/env PBOND_COLOURS=terminal "$E2E_BIN" --colours=pc
check "--colours=pc over PBOND_COLOURS" "38;5;231 48;5;19" "38;5;63 48;5;16" "38;5;34 48;5;16"
echo "PASS"
