/*
 * Serves the private scheme's requests from the asset table. register_asset_scheme hands serve the
 * AppContext as user data. serve asks serve_asset for the path's body and content type, wraps the
 * body in a memory stream, and sets the content security policy header and the content type on the
 * response.
 */
#include <string>

#include "desktop/shell/app_scheme.h"
#include "desktop/shell/asset_table.h"
#include "desktop/shell/gtk/gtk_parts.h"
#include "desktop/shell/page_policy.h"

namespace pennywhistle::desktop {

namespace {

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& context = *static_cast<const AppContext*>(data);
  auto served = serve_asset(context.assets, webkit_uri_scheme_request_get_path(request));
  if (!served) {
    // Every failure of serve_asset, a damaged stream included, reaches WebKit as not found, with
    // serve_asset's message as its text.
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, served.error().c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  GBytes* bytes = bytes_taking(std::move(served->body));
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  // The headers replace any the response holds, so they go first.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, std::string(content_security_policy_header).c_str(),
                              std::string(content_security_policy).c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_response_set_content_type(response, std::string(served->content_type).c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  // These drop this function's own references, after the request has been finished.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* web_context, const AppContext& context) {
  const std::string scheme(app_scheme);
  // No destroy function is given, so the context must stay alive as long as the web context can
  // call serve.
  webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), serve,
                                         const_cast<AppContext*>(&context), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace pennywhistle::desktop
