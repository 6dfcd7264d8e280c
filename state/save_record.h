// The save record: every saved field of MyVar and 24 fields of the shell, each under its own name,
// in the store "kestrel06".
#pragma once
#include <string>
#include <vector>

#include "runtime/services/store.h"

namespace game {

class Ads;

// The shell's keys of the record, in the order they are written.
const std::vector<std::string>& shellRecordKeys();
// Writes the whole record and flushes, only once a game has been entered (`once`).
void saveFun(Ads& ads, rt::Store& store);
// Reads the record back into MyVar and the shell. A missing key, or one of the wrong type, leaves
// its field as it is (a damaged record must not crash the game or put nonsense in a field).
void loadFun(Ads& ads, rt::Store& store);
// Room entry: MyVar.lastFrame and ZoomCount, and `lastFrame` into the store at once (no flush).
void recordRoom(Ads& ads, int frame);
// The stored `lastFrame`, or 0 when there is none.
int savedRoomFrame(const rt::Store& store);

}  // namespace game
