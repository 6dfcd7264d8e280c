/*
 * Registers the built-in commands of escape-script by calling one function per command group.
 */
#include "app/script/commands.h"

namespace script {

void addBuiltInCommands() {
  addRuntimeCommands();
  addGameCommands();
  addInventoryCommands();
  addRoomCommands();
  addSaveCommands();
  addReplayCommands();
  addGestureCommands();
  addInvariantCommands();
}

}  // namespace script
