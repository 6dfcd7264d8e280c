// A tap on a puzzle's or a set piece's target that brings the wrong item, or none, gets the answer
// the room hotspots give (inventory/answer.h). A piece stands in a close-up view, whose answer
// strip shows the line.
#pragma once
#include <string_view>

#include "puzzles/puzzle_host.h"

namespace game::puzzles {

// `target` of `piece` was tapped and took nothing; `needs` is what it wants, in the player's words.
void answerNotUsed(PuzzleHost& host, rt::DisplayObject& piece, rt::DisplayObject* target, std::string_view needs);

}  // namespace game::puzzles
