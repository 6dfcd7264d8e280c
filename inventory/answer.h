// Every move gets an answer, and a wrong one changes nothing: the target shakes and a puff rises
// from it, and one short line shows in the close-up's answer strip and fades. The line's words are
// the game's (a wrong item) or the row's (what a target wants, tapped with nothing selected).
#pragma once
#include <functional>
#include <string_view>

namespace rt {
class Clip;
class DisplayObject;
}  // namespace rt

namespace inv {

inline constexpr std::string_view kDoesNotFit = "That doesn't fit here.";

// A quick shake of `target` about its resting place, however often it is started.
void shake(rt::DisplayObject& target);
// A puff that grows and fades where it stands (an art child shown only for the answer).
void puff(rt::DisplayObject& cloud);
// The line in the answer strip `say` of the close-up view `view` (its text field `line`): shown at
// once, faded out after a while. False when the view has no such strip.
bool say(rt::DisplayObject& view, std::string_view line);

// Some item of the inventory is selected; `itemClip` gives an item's strip child (nullptr while
// the strip is not on the screen).
bool anyItemSelected(const std::function<rt::Clip*(int)>& itemClip);

// The answer of anything that takes an item to a tap that brings it none: with another item
// selected, `shaken` shakes, `cloud` puffs (where there is one) and the line says it does not
// fit; with nothing selected the line gives `needs`, the words on what it wants, and where it has
// no words it shakes. The line goes to the answer strip of `view`; false when a line was due and
// there is no strip to show it.
bool answerNotUsed(rt::DisplayObject* shaken, rt::DisplayObject* cloud, rt::DisplayObject* view, bool wrongItem,
                   std::string_view needs);

}  // namespace inv
