#!/usr/bin/env bash
# Up and Down move the highlight and wrap round at either end.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

highlighted_row()
{
    local r
    for r in 9 10 11 12 13 14; do
        if [[ "$(e2e_style_at "$r" 13)" == "97 46" ]]; then
            echo "$r"
            return
        fi
    done
    echo none
}

expect_highlight()
{
    local want=$1 start=$SECONDS
    until [[ "$(highlighted_row)" == "$want" ]]; do
        ((SECONDS - start < E2E_TIMEOUT)) || e2e_fail "highlight on row $(highlighted_row), expected $want"
        sleep 0.05
    done
    # Exactly one entry is highlighted.
    local r
    for r in 9 10 11 12 13 14; do
        [[ $r == "$want" || "$(e2e_style_at "$r" 13)" == "97 44" ]] || e2e_fail "row $r still highlighted"
    done
}

e2e_start
e2e_wait_for "1) Treasury Bond Models"
expect_highlight 9

steps=("Down 10" "Down 11" "Up 10" "Up 9" "Up 14" "Up 13" "Down 14" "Down 9")
for step in "${steps[@]}"; do
    read -r key want <<<"$step"
    e2e_keys "$key"
    expect_highlight "$want"
done
echo "PASS"
