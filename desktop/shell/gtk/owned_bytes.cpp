/*
 * Wraps a moved-in string as GBytes whose free function deletes that heap-held string, so the
 * buffer lives exactly as long as the GBytes.
 */
#include <string>

#include "desktop/shell/gtk/gtk_parts.h"

namespace pennywhistle::desktop {

GBytes* bytes_taking(std::string text) {
  auto* owned = new std::string(std::move(text));
  return g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
      owned);
}

}  // namespace pennywhistle::desktop
