// Which addresses the shell hands to the system to open. Some mail programs attach a file that a
// "mailto:" address names, however the name is spelled, so a mail address passes only when it asks
// for recipients, a subject and a body alone. The link-click scripts apply the same rule
// (scripts/may_hand_to_system.js).
#pragma once

#include <string_view>

namespace pennywhistle::desktop {

// False for an address that is not well-formed UTF-8 or holds a character that controls or breaks
// a line (C0, DEL, C1, U+2028, U+2029), whatever its scheme. A "mailto:" address (scheme in any
// case) passes only when
// - its query, after the first "?" and before any "#", is name=value pairs joined by "&", each
//   name fully percent-decoded being to, cc, bcc, subject or body in any ASCII case, and no value
//   holding a "?" or ";";
// - and the whole address, fully percent-decoded and split on "?", ";" and "&", has no part after
//   the first with an "=" whose name is anything else, for a program that decodes before it splits
//   or reads past the "#";
// - and, fully percent-decoded, the recipients (all before the first "?") and each pair of the
//   query (through the end of the address) are such plain text, except a pair's body: from its
//   start for as long as each part of it, split on "?", ";" and "&", that names a field names body.
[[nodiscard]] bool may_hand_to_system(std::string_view address);

}  // namespace pennywhistle::desktop
