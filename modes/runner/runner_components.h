// Registers the components of the runner mode for object templates.
#pragma once

void RegisterRunnerComponents();
