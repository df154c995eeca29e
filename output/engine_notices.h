// What the engine shows and asks through its client: alerts, the notice that waits for a key, the
// progress bar, and the header fields after a solar time kind moved the instant.
#pragma once

namespace tavix {

// Points the engine's client at the window's alerts, notices and progress bar.
void InstallEngineNotices();

}  // namespace tavix
