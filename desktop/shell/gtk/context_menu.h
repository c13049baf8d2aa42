// The web view's context menu, cut down to what makes sense in the application's page.
#pragma once

#include <webkit2/webkit2.h>

namespace pennywhistle::desktop {

// Keeps the clipboard, selection, text-input and spelling items (and "Copy Link Address"),
// removes every other item, and the separators that no longer stand between two items.
void trim_context_menu(WebKitContextMenu* menu);

// The web view's "context-menu" handler: trims the menu and shows none when nothing is left.
gboolean on_context_menu(WebKitWebView* web_view, WebKitContextMenu* menu, GdkEvent* event,
                         WebKitHitTestResult* hit, gpointer data);

}  // namespace pennywhistle::desktop
