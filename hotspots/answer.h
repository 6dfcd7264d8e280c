// Every move gets an answer, and a wrong one changes nothing: the target shakes and a puff rises
// from it, and one short line shows in the close-up's answer strip and fades. The line's words are
// the game's (a wrong item) or the row's (what a target wants, tapped with nothing selected).
#pragma once
#include <string_view>

namespace rt {
class DisplayObject;
}  // namespace rt

namespace game::hotspots {

inline constexpr std::string_view kDoesNotFit = "That doesn't fit here.";

// A quick shake of `target` about its resting place, however often it is started.
void shake(rt::DisplayObject& target);
// A puff that grows and fades where it stands (an art child shown only for the answer).
void puff(rt::DisplayObject& cloud);
// The line in the answer strip `say` of the close-up view `view` (its text field `line`): shown at
// once, faded out after a while. False when the view has no such strip.
bool say(rt::DisplayObject& view, std::string_view line);

}  // namespace game::hotspots
