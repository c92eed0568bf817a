#pragma once
#include <cstddef>
#include <string>

// Field `index` (from 0) of a comma-separated text, as settings entries list a printer's
// name, driver and port; empty when the text has fewer fields.
std::string CommaField(const std::string& text, size_t index);
