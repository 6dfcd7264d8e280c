// escape-script's built-in commands, one function a file of commands (app/script/commands_*.cpp,
// invariants.cpp). The engine adds them all before the first command is looked up or added, so
// a program has every command it links the engine for, and links nothing it does not name.
#pragma once

namespace script {

void addRuntimeCommands();    // commands_runtime.cpp: wait, tap, expect, dump, scene, ...
void addGameCommands();       // commands_game.cpp: launch, relaunch, quit, set, expect var, ...
void addInventoryCommands();  // commands_inventory.cpp: select, give, expect inventory
void addRoomCommands();       // commands_rooms.cpp: goto, open, expect room
void addSaveCommands();       // commands_save.cpp: save, store, unstore
void addReplayCommands();     // commands_replay.cpp: input, event, saved
void addGestureCommands();    // commands_monkey.cpp: swipe, hold
void addInvariantCommands();  // invariants.cpp: expect invariants, progress reached

// Every one of the above, in that order.
void addBuiltInCommands();

}  // namespace script
