#pragma once
// Reading a coefficients file (series/model_coefficients) through the file
// channel.

#include <string>

#include "console/file_channel.h"
#include "series/model_coefficients.h"

// A coefficients file larger than this is no coefficients file.
inline constexpr unsigned long long maxCoefficientsFileBytes = 64 * 1024;

// Returns why the file gives no coefficients, naming it; empty when both
// models were read.
std::string readCoefficientsFile(FileChannel& files, const std::string& path, ModelCoefficients& models);
