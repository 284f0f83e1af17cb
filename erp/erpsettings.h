// Named settings in the ERP: the view settings, selection and colour
// configuration of a session context, kept per company (and user) under the
// setting code of the context's login part.
#pragma once

#include "model/pairlists.h"
#include "model/sessioncontext.h"

#include <cstdint>

// Adds the ERP's settings {code, description} at the head of *list, which is
// not emptied first (so the list holds them in reverse answer order).
int ErpListUserSettings(CSessionContext context, CSettingList* list);

// Loads the setting named by the context's setting code into *context: the
// description, view settings, selection, colours, status flags, hatch rows 1
// to 6 and the priorities of the timescale rows, whose thresholds and
// descriptions come from the ERP's code list; the view date becomes the
// time of the load. When the ERP has no such setting the context takes the
// built-in defaults. Answers 1 in both cases; after a failed call it answers
// 0 and the context is left exactly as it was.
int ErpLoadUserSetting(CSessionContext* context);

// Saves the context under its setting code (the description defaults to the
// code). Answers 1 when the ERP accepted the setting, and only then rewrites
// the login settings file from the login part; 0 otherwise.
int ErpSaveUserSetting(CSessionContext context);

// Deletes the setting named by the context's setting code; 1 when the ERP
// answers nonzero.
int ErpDeleteUserSetting(CSessionContext context);

namespace dorvane {

// The status mask that carries the selection's status and blocked flags in
// a stored setting, and its reading (bits it does not know are ignored).
std::int32_t StatusMask(const CSelection& selection);
void ApplyStatusMask(std::int32_t mask, CSelection* selection);

}  // namespace dorvane
