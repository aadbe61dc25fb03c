// The windowed game's window and board, made on the benchmark's thread.
#pragma once

namespace bench {

// A new program run on the quiet backend with the toolkit's window (1200 by 680, the game's
// font at every height) and the game's 37 controls, as the game builds them.
void OpenBoard();
// Puts a guess into every box and a coloured letter into every tile: a board late in a round.
void FillBoard();

}  // namespace bench
