/*
 * Reads a text resource through the shared Resources instance.
 */
#include "data/game_tools.h"

namespace GameTools {

std::optional<std::string> readTxt(std::string_view path) { return engine::Resources::shared().readText(path); }

}  // namespace GameTools
