#pragma once
#include "shell/CanvasFactory.h"

// The factory's table of the ten games in menu order; a game whose table is not part of this
// build has no entry, and choosing it leaves the main menu as it is.
lang::CanvasFactory::Tables gameTables();
