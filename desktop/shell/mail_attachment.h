// The one mail address the shell never hands to the system: a "mailto:" address whose query names
// a parameter "attach" or "attachment", since some mail programs attach the named file unasked.
// The link-click page scripts apply the same rule (scripts/asks_to_attach.js).
#pragma once

#include <string_view>

namespace pennywhistle::desktop {

// True for a "mailto:" address (scheme in any case) with a query parameter whose name, percent-
// decoded, is "attach" or "attachment" in any ASCII case. Everything after the first "?" counts as
// query, a "#" included, so a mail program that reads past the fragment finds nothing either.
[[nodiscard]] bool asks_to_attach_a_file(std::string_view address);

}  // namespace pennywhistle::desktop
