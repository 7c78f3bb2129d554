#!/usr/bin/env python3
"""The example folder's figures, worked out apart from pbond for its tests.

Reads examples/series as a user would read the files (the Close column of
the market-data files, the value column of the others, "." a missing day),
and works the table for 2024-03-01 and the backtest of 2020-04 to 2024-11
in exact integers of hundred-thousandths, cut toward zero after each
product and quotient, with both bond legs: the linear one, and the bond
one, a par 30-year bond bought at each month's date and sold a month later
at the actual yield. The bond's price is the textbook one, worked in
floating point: semiannual coupons on the maturity's day of the month (the
month's last day where it has fewer), actual days over the coupon period's
actual days for the fraction still to run, each payment discounted at half
the yield per half-year, the price with accrued interest being the sum of
those present values. Prints the figures that example_folder_test.cpp pins:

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


def coupon_date(year, month, day):
    """The coupon on `day` of the month, or the month's last day where it has fewer."""
    return datetime.date(year, month, min(day, calendar.monthrange(year, month)[1]))


def dirty_price(maturity, today, coupon, yield_percent):
    """Per 100 of face value, with accrued interest; coupon and yield in percent a year."""
    # The schedule back from the maturity, six months a step, to the last
    # coupon on or before today.
    schedule = [maturity]
    steps = 0
    while schedule[-1] > today:
        steps += 6
        count = maturity.year * 12 + maturity.month - 1 - steps
        schedule.append(coupon_date(count // 12, count % 12 + 1, maturity.day))
    last, following = schedule[-1], schedule[-2]
    payments = len(schedule) - 1  # coupon dates after today, the maturity included
    to_run = (following - today).days / (following - last).days
    v = 1 / (1 + yield_percent / 200)
    coupons = sum(coupon / 2 * v ** (to_run + j) for j in range(payments))
    return coupons + 100 * v ** (to_run + payments - 1)


def cut_figure(x):
    """A figure as hundred-thousandths, further digits cut toward zero."""
    return int(x * SCALE)


def par_bond_return(bought, sold, b, a):
    maturity = coupon_date(bought.year + 30, bought.month, bought.day)
    return cut_figure(dirty_price(maturity, sold, b / SCALE, a / SCALE) - 100)


def backtest(all_series, bond_leg):
    """Ending values (Model 1, Model 2, 100% Bonds, 100% Bills), months judged and
    skipped, each model's positions (True: bonds) and switches."""
    values = [100 * SCALE] * 4
    skipped = 0
    positions = ([], [])
    dates = [datetime.date(2020 + (3 + m) // 12, (3 + m) % 12 + 1, 1) for m in range(56 + 1)]
    for m in range(56):
        t = table_for(all_series, dates[m])
        actual = value_on(all_series[0], dates[m + 1])
        if t is None or actual is None:
            skipped += 1
            continue
        b, r = t[0][0], t[0][1]
        bonds = bond_leg(dates[m], dates[m + 1], b, actual)
        bills = cut_div(r * SCALE, 12 * SCALE)
        for k, model in enumerate((MODEL1, MODEL2)):
            holds_bonds = bond_return(b, forecast(model, t)) > bills
            positions[k].append(holds_bonds)
            values[k] += percent_of(values[k], bonds if holds_bonds else bills)
        values[2] += percent_of(values[2], bonds)
        values[3] += percent_of(values[3], bills)
    switches = [sum(1 for p, q in zip(held, held[1:]) if p != q) for held in positions]
    return values, len(positions[0]), skipped, positions, switches


def main():
    all_series = [read_series(n) for n in FILES]
    t = table_for(all_series, datetime.date(2024, 3, 1))
    print("table 2024-03-01 (present, -1 month, -2 months):")
    for s in range(8):
        print("  ", FILES[s], text(t[0][s]), text(t[1][s]), text(t[2][s]))

    legs = (("linear", lambda bought, sold, b, a: bond_return(b, a)), ("bond", par_bond_return))
    for name, leg in legs:
        values, judged, skipped, positions, switches = backtest(all_series, leg)
        print("backtest 2020-04 to 2024-11, %s: %d judged, %d skipped" % (name, judged, skipped))
        for label, v in zip(("Model 1", "Model 2", "100% Bonds", "100% Bills"), values):
            print("  ", label, text(v))
        for label, held, count in zip(("Model 1", "Model 2"), positions, switches):
            print("  ", label, "bonds in", sum(held), "months,", count, "switches:",
                  "".join("B" if h else "-" for h in held))


if __name__ == "__main__":
    main()
