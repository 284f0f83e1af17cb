// The resources of the planning dialogs: their templates and bitmaps,
// registered with the framework the first time a dialog needs them.
#pragma once

namespace dorvane {

// Idempotent; every planning dialog calls it before its window is made.
void RegisterDialogResources();

}  // namespace dorvane
