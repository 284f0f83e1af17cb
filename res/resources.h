// Registers the program's resources with the framework: the string table,
// dialog templates, menus, accelerators, toolbar and icons.
#pragma once

namespace dorvane {

// May run again (each run replaces what the last one registered). False
// when the string table could not be read; the other resources are
// registered all the same.
bool RegisterResources();

}  // namespace dorvane
