// The formats one by one (exchange.cpp chooses among them).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "archive/chart_record.h"
#include "exchange/exchange.h"

namespace orvel::exchange {

std::string AafDocument(const std::vector<archive::ChartRecord>& charts);
std::string CsvDocument(const std::vector<archive::ChartRecord>& charts);
std::string JsonDocument(const std::vector<archive::ChartRecord>& charts);

ImportFile ReadAaf(std::string_view text);
ImportFile ReadCsv(std::string_view text);

}  // namespace orvel::exchange
