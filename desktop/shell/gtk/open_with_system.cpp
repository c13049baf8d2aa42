/*
 * Opens an address with the platform's default handler through GIO, reporting a failure as the
 * GError's message.
 */
#include <gio/gio.h>

#include <string>

#include "desktop/shell/gtk/gtk_parts.h"

namespace pennywhistle::desktop {

std::expected<void, std::string> open_with_system(std::string_view address) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(std::string(address).c_str(), nullptr, &error)) {
    // Copied out first, because freeing the error also frees its message.
    std::string message = error->message;
    g_error_free(error);
    return std::unexpected(std::move(message));
  }
  return {};
}

}  // namespace pennywhistle::desktop
