#!/usr/bin/env bash
# The layer rule: a file under src/ includes only headers of its own layer or
# of a layer below it, so nothing depends on what is built on top of it.
#   scripts/check-layers.sh            checks the tree's src/
#   scripts/check-layers.sh DIR        checks another copy of it
# Prints every include that runs up the layers, every include of a screen's
# part into the command line, and every file that no layer claims, and exits
# 1 if there is any.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
src="${1:-$top/src}"

# The layers, bottom up: a name, then the paths (globs below src/) it holds.
# A subsystem's folder holds its values (the data and arithmetic layer) unless
# a file is named for its files or its screens: a path naming files (not a
# whole folder, "dir/*") wins, then the first layer whose folder matches. So
# a new file of a subsystem starts in the lowest of its layers, and a screen
# or a reader is said to be one here.
layers=(
  "text|common/*"
  "numbers|decimal/*"
  "data and arithmetic|market/* models/* calculator/* reports/* viewer/* chart/* series/*"
  "machine|pc/*"
  "sound|sound/*"
  "front ends|frontend/*"
  "system files|files/*"
  "console|console/*"
  "files|market/table_store.* market/table_lock.* reports/report_reader.* reports/report_import.* viewer/document_files.* series/series_reader.* series/output_file.* series/coefficients_file.*"
  "network|fetch/*"
  "screens|market/editor.* reports/import.* reports/progress.* models/results_screen.* chart/accuracy_chart.* viewer/document_viewer.* calculator/bond_calculator.* calculator/result_block.*"
  "shell|shell/*"
  "command line|cli/*"
  "entry point|main.cpp window_main.cpp"
)

# The command line shows the values the screens draw, never a screen: below
# it as they are, it includes nothing of these layers, nor the console's
# screen operations.
barredFromCli="machine|front ends|screens|shell"
barredFromCliHeaders="console/console.h"

layerOf()
{
  local path=$1 pass i name globs glob
  for pass in files folders; do
    for i in "${!layers[@]}"; do
      IFS='|' read -r name globs <<<"${layers[$i]}"
      for glob in $globs; do
        [[ $glob == */\* ]] && [[ $pass == files ]] && continue
        [[ $glob != */\* ]] && [[ $pass == folders ]] && continue
        # shellcheck disable=SC2053 # the glob is meant to match
        if [[ "$path" == $glob ]]; then
          echo "$i"
          return
        fi
      done
    done
  done
  echo -1
}
layerName() { echo "${layers[$1]%%|*}"; }

set -f # the globs above are patterns, not file names
status=0
cd "$src"
while IFS= read -r file; do
  file=${file#./}
  own=$(layerOf "$file")
  if ((own < 0)); then
    echo "$file: in no layer; add it to the table in scripts/check-layers.sh"
    status=1
    continue
  fi
  while IFS= read -r header; do
    [[ -e "$header" ]] || continue # a system header or one from elsewhere
    theirs=$(layerOf "$header")
    if ((theirs > own)); then
      echo "$file ($(layerName "$own")) includes $header ($(layerName "$theirs")), a layer above it"
      status=1
    elif [[ "$file" == cli/* ]] && { [[ "|$barredFromCli|" == *"|$(layerName "$theirs")|"* ]] ||
      [[ " $barredFromCliHeaders " == *" $header "* ]]; }; then
      echo "$file (command line) includes $header ($(layerName "$theirs")): the command line shows values, not screens"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
exit "$status"
