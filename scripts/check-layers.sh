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
# A file belongs to the first layer whose paths match it.
layers=(
  "text|common/*"
  "numbers|decimal/*"
  "data and arithmetic|market/market_table.* market/market_csv.* market/market_image.* market/outside_text.* models/empty_columns.* market/table_rows.* market/table_import.h market/editor_state.h models/forecast_models.* models/date_label.* models/forecast_report.* calculator/coupon_dates.* calculator/bond_prices.* calculator/price_outcome.* calculator/calculator_state.h reports/series_rules.h reports/report_parser.* reports/import_outcome.* reports/report_state.h viewer/viewer_state.h chart/chart_figures.h series/series_file.* series/series_table.* series/series_summary.* series/backtest*.* series/model_fit.* series/model_coefficients.*"
  "machine|pc/*"
  "sound|sound/*"
  "front ends|frontend/*"
  "system files|files/*"
  "console|console/*"
  "files|market/table_store.* market/table_lock.* reports/report_reader.* reports/report_import.* viewer/document_files.* series/series_reader.* series/output_file.* series/coefficients_file.*"
  "network|fetch/*"
  "screens|market/* reports/* models/* chart/* viewer/* calculator/*"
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
  local path=$1 i name globs glob
  for i in "${!layers[@]}"; do
    IFS='|' read -r name globs <<<"${layers[$i]}"
    for glob in $globs; do
      # shellcheck disable=SC2053 # the glob is meant to match
      if [[ "$path" == $glob ]]; then
        echo "$i"
        return
      fi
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
