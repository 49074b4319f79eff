#pragma once
// The table rows that name a template or map scene the content does not have, found once the
// static tables are loaded: otherwise each would show only as a pool or a scene quietly missing
// in battle.
#include <string>
#include <vector>

namespace tavoril::TableContentReport {

// Logs a warning per such row (table, row, name) and returns the same lines.
std::vector<std::string> ReportMissing();

}  // namespace tavoril::TableContentReport
