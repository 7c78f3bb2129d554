/*
 * Gathers the columns that the two models' terms read, then reports those in which every series is
 * stored as 0, so a column no model reads is never reported.
 */
#include "models/empty_columns.h"

#include "models/forecast_models.h"

std::array<bool, columnCount + 1> emptyModelColumns(const MarketTable& table)
{
    std::array<bool, columnCount + 1> read{};
    for (const ForecastModel* model : {&model1, &model2}) {
        for (const ModelTerm& term : model->terms) {
            read[term.first.column] = true;
            // A cell term leaves its second reference at the default, itself a valid column, so
            // counting it would mark a column the term does not read.
            if (term.kind != InputKind::cell) {
                read[term.second.column] = true;
            }
        }
    }
    std::array<bool, columnCount + 1> empty{};
    for (int column = presentMonth; column <= columnCount; ++column) {
        bool allZero = true;
        for (std::size_t series = 1; series <= seriesCount; ++series) {
            allZero = allZero && tableColumn(table, column)[series].stored == 0;
        }
        empty[static_cast<std::size_t>(column)] = read[static_cast<std::size_t>(column)] && allZero;
    }
    return empty;
}
