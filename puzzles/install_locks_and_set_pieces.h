// The dial locks, the fruit offering and the staged set pieces plugged into the game: their
// behaviour classes, the check of their scene symbols, and their links of the item chain.
#pragma once
#include "runtime/symbol.h"
#include "shell/game_context.h"

namespace game::puzzles {

// Behaviour names: DialLock_<name> and SetPiece_<name> for each row of their tables, and
// FruitOffering.
void installLocksAndSetPieces(rt::BehaviourRegistry& registry, GameContext& context);

// Every lock and set piece has its symbol (lock_<name>, setpiece_<name>, offering_fruits) with
// the behaviour, the frames and the labels its table row plays. Throws rt::SceneError otherwise.
void checkLockAndSetPieceScenes(const rt::SymbolLibrary& library);

// What each lock, the offering and each set piece takes and hands out.
std::vector<ItemLink> lockAndSetPieceLinks();

}  // namespace game::puzzles
