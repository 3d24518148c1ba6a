// Registers the match core's components under their class names, so that the
// game scene, mode, gate and target templates can hold them. Safe to call
// more than once; call it at start-up before loading those templates.
#pragma once

void RegisterMatchComponents();
