#pragma once

// Registers the nibs of the shared views (the picker sheet, the shared cells,
// the record cell). The app's start-up and the tests call it once; calling it
// again re-registers the same factories.
void registerUiNibs();
