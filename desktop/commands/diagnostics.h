// The diagnostics answer: the application's version, the time it was made and three fixed
// health checks, and its compact JSON text. Nothing is measured; making it cannot fail.
#pragma once

#include <string>
#include <vector>

#include "core/environment.h"

namespace pennywhistle::desktop {

struct DiagnosticCheck {
  std::string name;
  std::string status;

  bool operator==(const DiagnosticCheck&) const = default;
};

struct DiagnosticsReport {
  std::string appVersion;
  std::string generatedAt;
  std::vector<DiagnosticCheck> checks;

  bool operator==(const DiagnosticsReport&) const = default;
};

// Reads the environment's clock for `generatedAt`.
[[nodiscard]] DiagnosticsReport build_diagnostics_report(const core::Environment& environment);

// {"appVersion":...,"generatedAt":...,"checks":[{"name":...,"status":...},...]}
void write_diagnostics_report(std::string& out, const DiagnosticsReport& report);

}  // namespace pennywhistle::desktop
