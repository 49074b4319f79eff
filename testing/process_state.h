#pragma once
// What the client keeps in the process across worlds (static tables, packs, template names,
// popups, the dispatch table, the application root, the preferences, the hooks), dropped as a
// new process would start without it.
namespace process_state {

void Forget();

}  // namespace process_state
