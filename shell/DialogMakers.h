#pragma once

// Hands every game table the makers of its options, high-score and instructions dialogs
// (the table's dialog hooks); the program calls it once at start-up, before the first table.
void installDialogMakers();
