/*
 * Both builders stamp an entry with the environment's current time as RFC 3339 text; new_entry
 * copies the detail view into a string, new_owned takes the caller's string by move.
 */
#include "core/environment.h"
#include "core/records.h"

namespace pennywhistle::core {

AuditEntry AuditEntry::new_entry(const Environment& environment, std::string_view event,
                                 std::string_view detail) {
  return AuditEntry{TimestampText(rfc3339_now(environment)), event, std::string(detail)};
}

AuditEntry AuditEntry::new_owned(const Environment& environment, std::string_view event,
                                 std::string&& detail) {
  return AuditEntry{TimestampText(rfc3339_now(environment)), event, std::move(detail)};
}

}  // namespace pennywhistle::core
