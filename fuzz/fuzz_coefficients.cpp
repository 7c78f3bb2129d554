// A coefficients file from anywhere: any lines either are refused with a
// reason, leaving the models as they were, or read as both models whole,
// whose own file reads back as the same coefficients.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "series/model_coefficients.h"

using fuzzing::require;

namespace {

std::vector<std::string> linesOf(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ModelCoefficients models{};
    models[0].termCount = 3; // a mark a refusal must leave
    if (const std::string problem = parseCoefficients(linesOf(text), models); !problem.empty()) {
        require(models[0].termCount == 3 && models[1].termCount == 0, "a refusal leaves the models");
        return 0;
    }
    require(models[0].termCount == model1.terms.size() && models[1].termCount == model2.terms.size(),
            "both models are read whole");
    const std::string written = coefficientsText(models, "again");
    ModelCoefficients back{};
    require(parseCoefficients(linesOf(written), back).empty(), "its own file is accepted");
    require(coefficientsText(back, "again") == written, "the round trip keeps the coefficients");
    return 0;
}
