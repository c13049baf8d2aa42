/*
 * Compiles the request filter's rules into a WebKit filter store without blocking.
 * start_compiling_request_filter passes the RequestFilter to the save callback, which fills in
 * filter or error and sets done. await_request_filter turns the default main context until done is
 * set, and release_request_filter drops whatever the callback left behind. The RequestFilter must
 * stay alive and in place until done is set, since the callback writes through its address.
 */
#include <string>

#include "desktop/shell/gtk/gtk_parts.h"
#include "desktop/shell/page_policy.h"

namespace pennywhistle::desktop {

namespace {

constexpr char filter_identifier[] = "outside-requests";

void saved(GObject* store, GAsyncResult* result, gpointer data) {
  auto& compiling = *static_cast<RequestFilter*>(data);
  compiling.filter = webkit_user_content_filter_store_save_finish(
      WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &compiling.error);
  compiling.done = true;
  // The store made in start_compiling_request_filter is released only here, once the save has
  // finished with it.
  g_object_unref(store);
}

}  // namespace

void start_compiling_request_filter(std::string_view cache_folder_name, RequestFilter& compiling) {
  gchar* folder = g_build_filename(g_get_user_cache_dir(), std::string(cache_folder_name).c_str(),
                                   "request-filter", nullptr);
  WebKitUserContentFilterStore* store = webkit_user_content_filter_store_new(folder);
  g_free(folder);
  GBytes* rules = bytes_taking(request_filter_rules());
  webkit_user_content_filter_store_save(store, filter_identifier, rules, nullptr, saved,
                                        &compiling);
  g_bytes_unref(rules);
}

std::expected<WebKitUserContentFilter*, std::string> await_request_filter(
    RequestFilter& compiling) {
  // Each blocking iteration dispatches pending sources, the save's callback among them, so other
  // main-loop work is served while waiting.
  while (!compiling.done) {
    g_main_context_iteration(nullptr, TRUE);
  }
  if (compiling.filter == nullptr) {
    std::string message = "cannot compile the request filter: ";
    message += compiling.error != nullptr ? compiling.error->message : "no reason given";
    return std::unexpected(std::move(message));
  }
  return compiling.filter;
}

void release_request_filter(RequestFilter& compiling) {
  if (compiling.filter != nullptr) {
    webkit_user_content_filter_unref(compiling.filter);
  }
  if (compiling.error != nullptr) {
    g_error_free(compiling.error);
  }
}

}  // namespace pennywhistle::desktop
