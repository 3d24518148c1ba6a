// The web build keeps its files in the browser's IndexedDB (IDBFS, mounted by
// the page before the game starts). The files live in memory and reach the
// browser's storage only when synced: the store asks for a sync after every
// write that landed. Syncs are asynchronous; one asked for while another runs
// is coalesced into a single next one, so the last write always gets synced.
// On the desktop these do nothing.
#pragma once

namespace engine {

void syncBrowserStorage();

}  // namespace engine
