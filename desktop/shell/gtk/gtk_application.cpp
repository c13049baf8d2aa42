// The window on GTK 3 and WebKitGTK: one top-level window holding one web view that shows the
// embedded page under the application's scheme, cannot leave it and loads nothing from elsewhere.
// A test build compiled with PENNYWHISTLE_ALLOW_AUTOMATION also lets WebDriver drive that web
// view; the product has no such switch.
#include <gtk/gtk.h>

#include <cstddef>
#include <string>

#include "desktop/shell/app_scheme.h"
#include "desktop/shell/application.h"
#include "desktop/shell/command_channel.h"
#include "desktop/shell/default_icon.h"
#include "desktop/shell/gtk/context_menu.h"
#include "desktop/shell/gtk/gtk_parts.h"

namespace pennywhistle::desktop {

namespace {

#if defined(PENNYWHISTLE_ALLOW_AUTOMATION)
constexpr gboolean controlled_by_automation = TRUE;
#else
constexpr gboolean controlled_by_automation = FALSE;
#endif

// A test build may lower the limit, so that its window tests pass it without gigabytes.
#if defined(PENNYWHISTLE_PAGE_ANSWER_LIMIT)
constexpr std::size_t answer_limit = PENNYWHISTLE_PAGE_ANSWER_LIMIT;
#else
constexpr std::size_t answer_limit = page_answer_limit;
#endif

struct Window {
  const ShellBuilder* builder;
  const AppContext* context;
  WebKitWebContext* web_context;
  RequestFilter request_filter{};
  WebKitWebView* web_view = nullptr;
  // Why the window could not be made; the loop has been told to end.
  std::string failure{};
  ChannelEnds channel{};
};

// Only the application's own pages load; every other navigation and every new window is refused,
// and so is a response the web view cannot show, which it would otherwise save as a download.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE &&
      !webkit_response_policy_decision_is_mime_type_supported(
          WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (address == nullptr || !is_app_address(address)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  return FALSE;
}

// The page needs no network: its assets come from the application's scheme, and its links leave
// through the system's opener. WebKit still connects on its own to the host of a link the page
// follows, while the navigation waits for the refusal above, and would look up a host name first.
// So every request of the web view's network session goes to a proxy, which is handed the host
// name unresolved, at the broadcast address: the kernel refuses a TCP connection there before
// anything is sent.
void refuse_network(WebKitWebContext* web_context) {
  WebKitNetworkProxySettings* nowhere =
      webkit_network_proxy_settings_new("http://255.255.255.255:1", nullptr);
  webkit_website_data_manager_set_network_proxy_settings(
      webkit_web_context_get_website_data_manager(web_context), WEBKIT_NETWORK_PROXY_MODE_CUSTOM,
      nowhere);
  webkit_network_proxy_settings_free(nowhere);
}

// The page has nothing to download, and a download would fetch past the navigation lock.
void refuse_download(WebKitWebContext*, WebKitDownload* download, gpointer) {
  webkit_download_cancel(download);
}

void close_window(WebKitWebView*, gpointer window) {
  gtk_widget_destroy(GTK_WIDGET(window));
}

void create_window(Window& window) {
  if (window.web_view != nullptr || !window.failure.empty()) {
    return;
  }
  const auto request_filter = await_request_filter(window.request_filter);
  if (!request_filter) {
    window.failure = request_filter.error();
    gtk_main_quit();
    return;
  }
  // Waiting ran the loop, and WebDriver may have had the window made meanwhile.
  if (window.web_view != nullptr) {
    return;
  }
  const AppConfig& config = window.context->config;

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_add_filter(content, *request_filter);
  window.web_view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", window.web_context, "user-content-manager",
                   content, "is-controlled-by-automation", controlled_by_automation, nullptr));
  window.channel = {window.builder, window.context, window.web_view, answer_limit};
  install_command_channel(content, window.channel);
  g_object_unref(content);
  g_signal_connect(window.web_view, "decide-policy", G_CALLBACK(decide_policy), nullptr);
  g_signal_connect(window.web_view, "context-menu", G_CALLBACK(on_context_menu), nullptr);

  GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_role(GTK_WINDOW(top), std::string(config.window.label).c_str());
  gtk_window_set_title(GTK_WINDOW(top), std::string(config.window.title).c_str());
  gtk_window_set_default_size(GTK_WINDOW(top), config.window.width, config.window.height);
  GdkPixbuf* icon = gdk_pixbuf_new_from_data(window.context->icon.data(), GDK_COLORSPACE_RGB, TRUE,
                                             8, default_icon_side, default_icon_side,
                                             default_icon_side * 4, nullptr, nullptr);
  gtk_window_set_icon(GTK_WINDOW(top), icon);
  g_object_unref(icon);
  gtk_container_add(GTK_CONTAINER(top), GTK_WIDGET(window.web_view));
  g_signal_connect(window.web_view, "close", G_CALLBACK(close_window), top);
  g_signal_connect(top, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  webkit_web_view_load_uri(window.web_view, app_page_address(config.window.page).c_str());
  gtk_widget_show_all(top);
}

gboolean create_window_at_first_turn(gpointer window) {
  create_window(*static_cast<Window*>(window));
  return G_SOURCE_REMOVE;
}

#if defined(PENNYWHISTLE_ALLOW_AUTOMATION)
// WebDriver may ask for the web view before the loop's first turn has made it.
WebKitWebView* web_view_for_automation(WebKitAutomationSession*, gpointer data) {
  auto& window = *static_cast<Window*>(data);
  create_window(window);
  return window.web_view;
}

void automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  const AppIdentity& identity = static_cast<Window*>(data)->context->config.identity;
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(identity.product_name).c_str());
  webkit_application_info_set_version(info, static_cast<guint64>(identity.version.major),
                                      static_cast<guint64>(identity.version.minor),
                                      static_cast<guint64>(identity.version.patch));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(web_view_for_automation), data);
}
#endif

}  // namespace

std::expected<int, std::string> run_application(const ShellBuilder& builder,
                                                const AppContext& context) {
  g_set_prgname(std::string(context.config.identity.identifier).c_str());
  g_set_application_name(std::string(context.config.identity.product_name).c_str());
  if (!gtk_init_check(nullptr, nullptr)) {
    return std::unexpected(std::string("cannot open a display"));
  }

  Window window{&builder, &context, webkit_web_context_new()};
  register_asset_scheme(window.web_context, context);
  refuse_network(window.web_context);
  g_signal_connect(window.web_context, "download-started", G_CALLBACK(refuse_download), nullptr);
#if defined(PENNYWHISTLE_ALLOW_AUTOMATION)
  webkit_web_context_set_automation_allowed(window.web_context, TRUE);
  g_signal_connect(window.web_context, "automation-started", G_CALLBACK(automation_started),
                   &window);
#endif
  // Only now: WebKit starts its WebDriver server as soon as anything of it is made, and a session
  // asked for before automation is allowed would never be answered.
  start_compiling_request_filter(context.config.identity.identifier, window.request_filter);

  // The window is made at the loop's first turn, once the filter is there to be given to it.
  g_idle_add(create_window_at_first_turn, &window);
  gtk_main();
  release_request_filter(window.request_filter);
  if (!window.failure.empty()) {
    return std::unexpected(std::move(window.failure));
  }
  return 0;
}

}  // namespace pennywhistle::desktop
