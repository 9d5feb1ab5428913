#pragma once

namespace vidmora {

class QtForms;

// Brings the main window to the user: hidden behind Shift+F1, it is shown exactly as the hotkey
// shows it (the hotkey's feedback on its label); minimised, it is restored; then it is raised and
// activated.
void ComeForward(QtForms& forms);

}  // namespace vidmora
