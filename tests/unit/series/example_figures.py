#!/usr/bin/env python3
"""The example folder's figures, worked out apart from pbond for its tests.

Reads examples/series as a user would read the files (the Close column of
the market-data files, the value column of the others, "." a missing day),
and works the table for 2024-03-01 and the backtest of 2020-04 to 2024-11
with the linear bond leg, in exact integers of hundred-thousandths, cut
toward zero after each product and quotient. Prints the figures that
example_folder_test.cpp pins:

    python3 tests/unit/series/example_figures.py
"""

import calendar
import csv
import datetime
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = os.path.join(HERE, "..", "..", "..", "examples", "series")
FILES = ["DGS30.csv", "DTB3.csv", "sp500.csv", "DPRIME.csv", "DEXJPUS.csv", "DEXCAUS.csv", "nikkei.csv", "tsx.csv"]
SCALE = 100000
FRESH_DAYS = 7


def cut_div(a, b):
    """a / b toward zero; 0 for a zero divisor."""
    if b == 0:
        return 0
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def mul(a, b):
    return cut_div(a * b, SCALE)


def div(a, b):
    return cut_div(a * SCALE, b)


def stored(text):
    """A decimal text as hundred-thousandths, further digits cut."""
    negative = text.startswith("-")
    whole, _, fraction = text.lstrip("-").partition(".")
    value = int(whole or "0") * SCALE + int((fraction + "00000")[:5])
    return -value if negative else value


def read_series(name):
    with open(os.path.join(FOLDER, name), newline="") as f:
        rows = list(csv.reader(f))
    header = [h.strip().lower() for h in rows[0]]
    column = header.index("close") if "close" in header else 1
    out = []
    for row in rows[1:]:
        if not row or row[column].strip() in ("", "."):
            continue
        out.append((datetime.date.fromisoformat(row[0]), stored(row[column].strip())))
    return out


def value_on(series, date):
    last = [d for d, _ in series if d <= date]
    if not last or (date - max(last)).days > FRESH_DAYS:
        return None
    return dict(series)[max(last)]


def months_away(date, months):
    count = date.year * 12 + date.month - 1 + months
    year, month = divmod(count, 12)
    month += 1
    return datetime.date(year, month, min(date.day, calendar.monthrange(year, month)[1]))


def table_for(all_series, date):
    columns = []
    for back in range(3):
        when = months_away(date, -back)
        column = [value_on(s, when) for s in all_series]
        if None in column:
            return None
        columns.append(column)
    return columns


MODEL1 = [(145876, ("cell", 0, 1)), (-2500, ("cell", 0, 2)), (84091, ("rel", 3, 1)), (-189, ("cell", 0, 4)),
          (-73103, ("cell", 1, 1)), (25830, ("cell", 2, 1)), (4360, ("cell", 1, 2))]
MODEL2 = [(98099, ("cell", 0, 1)), (2082, ("cell", 0, 2)), (327, ("rel", 3, 0)), (-72221, ("rel", 5, 0)),
          (-282578, ("rel", 6, 0)), (90859, ("rel", 7, 0)), (113894, ("rel", 8, 0)), (52674, ("diff", 1, 0, 1)),
          (-22861, ("diff", 1, 1, 2)), (-4309, ("diff", 2, 0, 1))]


def forecast(model, t):
    """t[column][series - 1]; a relative change's base is -1 Month (1) or Present (0)."""
    total = 0
    for coefficient, term in model:
        if term[0] == "cell":
            x = t[term[1]][term[2] - 1]
        elif term[0] == "diff":
            s = term[1] - 1
            x = t[term[2]][s] - t[term[3]][s]
        else:
            s = term[1] - 1
            x = div(t[0][s] - t[1][s], t[term[2]][s])
        total += mul(coefficient, x)
    return total


def bond_return(b, f):
    q = div(b - f, b) * 100 * 12
    return cut_div((q + b) * SCALE, 12 * SCALE)


def percent_of(value, percent):
    return div(mul(value, percent), 100 * SCALE)


def text(v):
    sign = "-" if v < 0 else ""
    return "%s%d.%05d" % (sign, abs(v) // SCALE, abs(v) % SCALE)


def main():
    all_series = [read_series(n) for n in FILES]
    t = table_for(all_series, datetime.date(2024, 3, 1))
    print("table 2024-03-01 (present, -1 month, -2 months):")
    for s in range(8):
        print("  ", FILES[s], text(t[0][s]), text(t[1][s]), text(t[2][s]))

    values = [100 * SCALE] * 4
    judged = skipped = 0
    dates = [datetime.date(2020 + (3 + m) // 12, (3 + m) % 12 + 1, 1) for m in range(56 + 1)]
    for m in range(56):
        t = table_for(all_series, dates[m])
        actual = value_on(all_series[0], dates[m + 1])
        if t is None or actual is None:
            skipped += 1
            continue
        judged += 1
        b, r = t[0][0], t[0][1]
        bonds = bond_return(b, actual)
        bills = cut_div(r * SCALE, 12 * SCALE)
        for k, model in enumerate((MODEL1, MODEL2)):
            holds_bonds = bond_return(b, forecast(model, t)) > bills
            values[k] += percent_of(values[k], bonds if holds_bonds else bills)
        values[2] += percent_of(values[2], bonds)
        values[3] += percent_of(values[3], bills)
    print("backtest 2020-04 to 2024-11, linear: %d judged, %d skipped" % (judged, skipped))
    for label, v in zip(("Model 1", "Model 2", "100% Bonds", "100% Bills"), values):
        print("  ", label, text(v))


if __name__ == "__main__":
    main()
