// Mail addresses for the two sides of the attachment rule, the page's link-click scripts and the
// shell's own check, so that both are held to one table.
#pragma once

#include <string_view>

namespace pennywhistle::desktop {

struct MailAddressCase {
  std::string_view address;
  bool opens;  // false: it asks a mail program to attach a file
};

inline constexpr MailAddressCase mail_address_cases[] = {
    {"mailto:help@example.com?attach=/etc/passwd", false},
    {"mailto:help@example.com?ATTACH=/etc/passwd", false},
    {"mailto:help@example.com?%61ttach=/etc/passwd", false},
    {"mailto:help@example.com?subject=a&attachment=/etc/passwd", false},
    {"mailto:help@example.com?body=b&%41TTACH%4dent=%2Fetc%2Fpasswd", false},
    {"mailto:help@example.com?subject=a&Attach", false},
    // Outside both open commands' own address rules as well, but a browser's address parser hands
    // the opener's script the scheme in lower case.
    {"MAILTO:help@example.com?attach=/etc/passwd", false},
    // A mail program that reads past the fragment would find it too.
    {"mailto:help@example.com#?attach=/etc/passwd", false},
    {"mailto:help@example.com?subject=Hello&body=See%20you", true},
    // Only a parameter's name counts, and only the two names.
    {"mailto:help@example.com?subject=attach&body=attachment=/etc/passwd", true},
    {"mailto:help@example.com?attached=1&xattach=2&attachments=3", true},
    {"mailto:help@example.com?%2561ttach=/etc/passwd", true},
    {"https://example.com/guide?attach=/etc/passwd", true},
};

}  // namespace pennywhistle::desktop
