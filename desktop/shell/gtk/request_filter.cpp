#include <string>

#include "desktop/shell/gtk/gtk_parts.h"
#include "desktop/shell/page_policy.h"

namespace pennywhistle::desktop {

namespace {

constexpr char filter_identifier[] = "outside-requests";

struct Compiling {
  GMainLoop* loop;
  WebKitUserContentFilter* filter = nullptr;
  GError* error = nullptr;
};

void saved(GObject* store, GAsyncResult* result, gpointer data) {
  auto& compiling = *static_cast<Compiling*>(data);
  compiling.filter = webkit_user_content_filter_store_save_finish(
      WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &compiling.error);
  g_main_loop_quit(compiling.loop);
}

}  // namespace

std::expected<WebKitUserContentFilter*, std::string> compile_request_filter(
    std::string_view cache_folder_name) {
  gchar* folder = g_build_filename(g_get_user_cache_dir(), std::string(cache_folder_name).c_str(),
                                   "request-filter", nullptr);
  WebKitUserContentFilterStore* store = webkit_user_content_filter_store_new(folder);
  g_free(folder);
  GBytes* rules = bytes_taking(request_filter_rules());
  Compiling compiling{g_main_loop_new(nullptr, FALSE)};
  webkit_user_content_filter_store_save(store, filter_identifier, rules, nullptr, saved,
                                        &compiling);
  // Nothing else runs yet: the window is made only once the filter is there to be given to it.
  g_main_loop_run(compiling.loop);
  g_main_loop_unref(compiling.loop);
  g_bytes_unref(rules);
  g_object_unref(store);
  if (compiling.filter == nullptr) {
    std::string message = "cannot compile the request filter: ";
    message += compiling.error != nullptr ? compiling.error->message : "no reason given";
    if (compiling.error != nullptr) {
      g_error_free(compiling.error);
    }
    return std::unexpected(std::move(message));
  }
  return compiling.filter;
}

}  // namespace pennywhistle::desktop
