// Registers the game's screen and effect components for object templates
// (UIManager, UIParent and the screens, AddItem_Anim, Cube_DieAnim,
// TimeDeleteAnim, Rotate),
// together with the engine's UI widgets and the data layer's components
// (the language labels) that screen templates use.
// Safe to call more than once.
#pragma once

void RegisterUiComponents_Game();
