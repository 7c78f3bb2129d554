#pragma once
// The coefficients file that `pbond fit --save` writes and `forecast` and
// `backtest --coefficients` read: both models' coefficients, five places
// each, one a line in term order, with the term's input beside it.
//
//     # comments run from a # to the line's end
//     model 1
//     1.23456    bond30
//     -0.01234   bill3m
//     ...
//     model 2
//     ...

#include <array>
#include <span>
#include <string>

#include "models/forecast_models.h"

using ModelCoefficients = std::array<ModelWithCoefficients, 2>; // Model 1, Model 2

// The file's text, `comment` (any lines, each written after a "# ") first.
std::string coefficientsText(const ModelCoefficients& models, const std::string& comment);

// Reads the file's lines. Returns why they are not such a file ("line 4:
// ..."), empty when both models were read whole.
std::string parseCoefficients(std::span<const std::string> lines, ModelCoefficients& models);
