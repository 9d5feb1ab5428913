#pragma once
#include "storage/session_state.h"
#include "system/system.h"

namespace vidmora {

// What the window and its devices hold now that a later start needs to come back: read from the
// controls, which keep it.
Session SessionNow(System&);

// Brings the window back to a kept session without a dialog: the cameras in view, each slot's
// camera, format and compressor, always-on-top, and a recording in every slot that recorded. Runs
// after the ordinary start-up, as the clicks that made the session would have.
void ResumeSession(System&, const Session&);

}  // namespace vidmora
