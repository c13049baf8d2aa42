#include "core/records.h"
#include "core/timestamp.h"

namespace pennywhistle::core {

AuditEntry AuditEntry::new_entry(std::string_view event, std::string_view detail) {
  return AuditEntry{TimestampText(rfc3339_now()), event, std::string(detail)};
}

AuditEntry AuditEntry::new_owned(std::string_view event, std::string&& detail) {
  return AuditEntry{TimestampText(rfc3339_now()), event, std::move(detail)};
}

}  // namespace pennywhistle::core
