// Registers the components of the duel modes for object templates.
#pragma once

void RegisterDuelComponents();
