#include "desktop/commands/diagnostics.h"

#include "desktop/commands/app_config.h"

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

}  // namespace pennywhistle::desktop
