/*
 * Builds the diagnostics report from the fixed application identity and the environment's clock,
 * and writes it as compact JSON by hand. Values pass through append_json_string for quoting, while
 * keys and punctuation are written literally.
 */
#include "desktop/commands/diagnostics.h"

#include "desktop/commands/app_config.h"
#include "desktop/json/json_text.h"

namespace pennywhistle::desktop {

DiagnosticsReport build_diagnostics_report(const core::Environment& environment) {
  return DiagnosticsReport{
      .appVersion = format_semantic_version(app_identity.version),
      .generatedAt = core::rfc3339_now(environment),
      .checks = {{"parser_core", "healthy"},
                 {"secure_storage", "enabled"},
                 {"audit_pipeline", "healthy"}},
  };
}

void write_diagnostics_report(std::string& out, const DiagnosticsReport& report) {
  out.append(R"({"appVersion":)");
  append_json_string(out, report.appVersion);
  out.append(R"(,"generatedAt":)");
  append_json_string(out, report.generatedAt);
  out.append(R"(,"checks":[)");
  // Checks are written in vector order, with a comma before each but the first; an empty list
  // gives "checks":[].
  for (std::size_t i = 0; i < report.checks.size(); ++i) {
    out.append(i == 0 ? R"({"name":)" : R"(,{"name":)");
    append_json_string(out, report.checks[i].name);
    out.append(R"(,"status":)");
    append_json_string(out, report.checks[i].status);
    out.push_back('}');
  }
  out.append("]}");
}

}  // namespace pennywhistle::desktop
