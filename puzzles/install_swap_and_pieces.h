// The tile-swap puzzle, the piece cache and the five-piece puzzle plugged into the game: their
// behaviour classes, the check of their scenes and their links in the item chain.
#pragma once
#include "runtime/symbol.h"
#include "shell/game_context.h"

namespace game::puzzles {

void installSwapAndPieces(rt::BehaviourRegistry& registry, GameContext& context);

// Each symbol of the behaviours TileSwap, PieceCache and FivePiece carries the labels the code
// moves to on the frames it expects them; throws rt::SceneError naming the file and symbol.
void checkSwapAndPiecesScenes(const rt::SymbolLibrary& library);

}  // namespace game::puzzles
