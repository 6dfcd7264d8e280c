// The commands that walk the building: what they refuse, and how they fail when the way is shut.
#include <gtest/gtest.h>

#include "app/script/runner.h"
#include "tests/script/outcome_cases.h"

namespace {

const std::string kInMain = "launch ads=none\nwait 13000\npress @play_btn\ntap @next_btn\n";  // lines 1-4

// Code 2 stands for a name or number that can never be right, such as f9 or a fifth spot in f3.
// Code 1 stands for a way shut in the game as it is now: the retired spot case leaves 3 out of
// MArr2, so spot 3 stays closed.
TEST(RoomCommands, RefusalsAndFailuresNameTheTrouble) {
  scripttest::expectOutcomes({
      {"no game", "goto f1\n", 2, "t.escape:1: nothing is running yet: start a scene or launch the game first"},
      {"unknown room", kInMain + "goto f9\n", 2, "t.escape:5: no room 'f9' (the rooms are main, f1, f2, f3, f4, f5, f6, f7)"},
      {"not in a room yet", "launch ads=none\nwait 13000\ngoto f2\n", 1,
       "t.escape:3: expected a room on the screen to walk to f2 but saw root frame 2 (playpage)"},
      {"the study with the passage shut", kInMain + "goto f3\n", 1,
       "t.escape:5: expected the passage of f1 shown, the way into f3 but saw it closed"},
      {"nothing of that name", kInMain + "open goldfish\n", 2,
       "t.escape:5: open: nothing named 'goldfish' stands in a room or a spot"},
      {"the chrome is in no room", kInMain + "open pannals\n", 2,
       "t.escape:5: open: nothing named 'pannals' stands in a room or a spot"},
      {"spot beyond the room's count", kInMain + "open spot f3 5\n", 2, "t.escape:5: open spot: room f3 has spots 1 to 4"},
      {"retired spot", kInMain + "set MyVar.MArr2 [\"\", 1, 2, 4, 5]\nopen spot f1 3\n", 1,
       "t.escape:6: expected spot 3 of f1 open but saw it closed after tapping its hit area (not in MArr2, or "
       "hidden under something)"},
      {"wrong room", kInMain + "goto f6\nexpect room f5\n", 1, "t.escape:6: expected room f5 but saw root frame 10 (f6)"},
      {"walked", kInMain + "open spot f7 2\ngoto f5\nexpect room f5\nexpect var MyVar.TopCount 0\n", 0, ""},
  }, [](const std::string& text) { return script::runScript(text, "t.escape"); });
}

}  // namespace
