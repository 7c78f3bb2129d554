/*
 * Writes both models' coefficients as text and reads such text back, checking it against the terms
 * of the fixed models. Figures gather per model in file order, and their position alone says which
 * term they belong to, so the counts and any input names are checked strictly. The two models may
 * come in either order.
 */
#include "series/model_coefficients.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/text_line.h"
#include "market/outside_text.h"
#include "series/backtest_summary.h"

namespace {

} // namespace

std::string coefficientsText(const ModelCoefficients& models, const std::string& comment)
{
    std::string text;
    std::string_view rest = comment;
    while (!rest.empty()) {
        // "a\n\nb" becomes "# a", "# " and "# b"; a line feed at the very end adds no further
        // line.
        const std::size_t end = rest.find('\n');
        text += "# " + std::string(rest.substr(0, end)) + "\n";
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    for (std::size_t m = 0; m < models.size(); ++m) {
        text += "model " + std::to_string(m + 1) + "\n";
        for (std::size_t i = 0; i < models[m].termCount; ++i) {
            std::string figure(decimalToText(fromStored(models[m].terms[i].coefficientStored)).trimmedLeft().view());
            // Pads to a column of 12, but a figure of 12 characters or more still gets one space,
            // without which the parser could not tell it from its input.
            figure.resize(figure.size() < 12 ? 12 : figure.size() + 1, ' ');
            text += figure + termDescription(models[m].terms[i]) + "\n";
        }
    }
    return text;
}

std::string parseCoefficients(std::span<const std::string> lines, ModelCoefficients& models)
{
    // Filled apart from the caller's models, which are replaced only when everything has been
    // accepted.
    ModelCoefficients read{};
    std::array<std::vector<std::int64_t>, 2> stored{};
    std::array<bool, 2> seen{};
    int current = -1; // the model whose lines these are
    const auto termsOf = [](int m) { return fixedModels[static_cast<std::size_t>(m)]->terms; };
    const auto shortOf = [&](int m) {
        const std::size_t want = termsOf(m).size();
        const std::size_t have = stored[static_cast<std::size_t>(m)].size();
        return "model " + std::to_string(m + 1) + " has " + countOf(have, "coefficient") + "; it takes " +
               std::to_string(want) + ", one a line";
    };
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string at = "line " + std::to_string(n + 1) + ": ";
        std::string_view line = lines[n];
        line = trimmedText(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        // Must match exactly: with two spaces the line would be taken for a figure and refused.
        if (line == "model 1" || line == "model 2") {
            const int m = line.back() - '1';
            if (seen[static_cast<std::size_t>(m)]) {
                return at + "model " + std::to_string(m + 1) + " a second time";
            }
            // The model before must be complete here, so that the message names the line where its
            // figures broke off.
            if (current >= 0 && stored[static_cast<std::size_t>(current)].size() != termsOf(current).size()) {
                return at + shortOf(current);
            }
            seen[static_cast<std::size_t>(m)] = true;
            current = m;
            continue;
        }
        if (current < 0) {
            return at + "\"" + std::string(line) + "\" before a \"model 1\" or \"model 2\" line";
        }
        const std::size_t space = line.find_first_of(" \t");
        const std::string_view figure = line.substr(0, space);
        const std::string_view input =
            space == std::string_view::npos ? std::string_view{} : trimmedText(line.substr(space));
        Decimal value;
        std::string problem;
        if (!readFigure(figure, value, problem)) {
            return at + problem;
        }
        auto& coefficients = stored[static_cast<std::size_t>(current)];
        const auto terms = termsOf(current);
        // Checked before the next term is looked up, as the number of figures so far is the index
        // into terms.
        if (coefficients.size() == terms.size()) {
            return at + "model " + std::to_string(current + 1) + " takes " + std::to_string(terms.size()) +
                   " coefficients; this is one more";
        }
        // The input beside a figure, where it is given, must be the term's:
        // a file for terms in another order is not read as this one.
        const std::string want = termDescription(terms[coefficients.size()]);
        // A figure alone on its line is accepted.
        if (!input.empty() && input != want) {
            return at + "the input reads \"" + std::string(input) + "\" where model " + std::to_string(current + 1) +
                   "'s term " + std::to_string(coefficients.size() + 1) + " is \"" + want + "\"";
        }
        coefficients.push_back(value.stored);
    }
    // Catches what no later line could show: a model never begun, or the last one cut short.
    for (int m = 0; m < 2; ++m) {
        if (!seen[static_cast<std::size_t>(m)]) {
            return "no \"model " + std::to_string(m + 1) + "\" line";
        }
        if (stored[static_cast<std::size_t>(m)].size() != termsOf(m).size()) {
            return "at the end: " + shortOf(m);
        }
        read[static_cast<std::size_t>(m)] =
            withCoefficients(*fixedModels[static_cast<std::size_t>(m)], stored[static_cast<std::size_t>(m)]);
    }
    models = read;
    return {};
}
