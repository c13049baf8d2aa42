// The diagnostics answer: the application's version, the time it was made and three fixed
// health checks. Nothing is measured; making it cannot fail.
#pragma once

#include <string>
#include <vector>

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

DiagnosticsReport build_diagnostics_report();

}  // namespace pennywhistle::desktop
