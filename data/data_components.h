// Registers the components of the game's data layer for object templates.
#pragma once

void RegisterDataComponents();
