// Loads scene files (JSON with comments) into the symbol library.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include "runtime/symbol.h"

namespace rt {

// A faulty scene: the message names the file, the symbol and the child.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads every *.json below `folder` (sorted by path), then checks the whole library: unknown
// symbols, spans outside the frames, labels given twice, children that a behaviour requires.
// Throws SceneError on the first fault.
SymbolLibrary loadScenes(const std::filesystem::path& folder, const BehaviourRegistry& behaviours);
// One file's text, for tests; `fileName` is used in messages.
void loadSceneText(SymbolLibrary& library, const std::string& text, const std::string& fileName);
// The same, checking that the svg files it names exist below `artFolder` (the scenes folder).
void loadSceneText(SymbolLibrary& library, const std::string& text, const std::string& fileName,
                   const std::filesystem::path& artFolder);
// The checks over a whole library.
void checkLibrary(const SymbolLibrary& library, const BehaviourRegistry& behaviours);

}  // namespace rt
