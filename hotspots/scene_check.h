// The start-up check of the hotspot rows against the loaded scenes.
#pragma once
#include "runtime/symbol.h"

namespace game::hotspots {

// Every row of the table stands in the scenes exactly once (the clue, which the inspection panel
// shows, at most once), as a clip of its kind's behaviour with the frames, labels and children
// its kind needs; a row that retires spot k stands on the open frame of close-up view m<k> of a
// spot controller; and every clip of a hotspot kind is named by a row. Throws rt::SceneError
// naming the file, the symbol and the row otherwise.
void checkHotspotScenes(const rt::SymbolLibrary& library);

}  // namespace game::hotspots
