// Loads scene files (JSON with comments) into the symbol library.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include "runtime/services/files.h"
#include "runtime/symbol.h"

namespace rt {

// A faulty scene: the message names the file, the symbol and the child.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What scene data may ask for. Beyond these a scene is refused like any other fault, naming the
// file and the symbol: no real scene comes near them, and past them loading or drawing would
// exhaust the stack, the memory or the player's patience.
inline constexpr int kMaxSceneNesting = 64;      // lists and objects within each other in one file
inline constexpr int kMaxSymbolNesting = 256;    // symbols placed within symbols, the root counting as 1
inline constexpr int kMaxFrames = 10000;         // frames of one symbol (over 5 minutes at 30 a second)
inline constexpr size_t kMaxTextBytes = 4096;    // static text of an art piece or a text field
inline constexpr size_t kMaxNameBytes = 128;     // names of symbols, children, labels, behaviours, icons
inline constexpr size_t kMaxPathBytes = 256;     // an svg file's path below the scenes folder
// A box (of an art piece, a hit shape, a text field): a picture is rasterised at its box's size,
// so a box of 40000 x 40000 would ask for gigabytes. Five stage widths on a side are plenty.
inline constexpr double kMaxBoxSide = 4000;
inline constexpr double kMaxBoxPlace = 10000;   // how far from its origin a box may stand

// Reads every *.json below `folder` of `files` (sorted by path), then checks the whole library:
// unknown symbols, spans outside the frames, labels given twice, children that a behaviour
// requires. Throws SceneError on the first fault.
SymbolLibrary loadScenes(const FileSource& files, const std::filesystem::path& folder,
                         const BehaviourRegistry& behaviours);
// One file's text, for tests; `fileName` is used in messages.
void loadSceneText(SymbolLibrary& library, const std::string& text, const std::string& fileName);
// The same, checking that the svg files it names exist in `files` below `artFolder` (the scenes folder).
void loadSceneText(SymbolLibrary& library, const std::string& text, const std::string& fileName,
                   const FileSource& files, const std::filesystem::path& artFolder);
// The checks over a whole library.
void checkLibrary(const SymbolLibrary& library, const BehaviourRegistry& behaviours);

}  // namespace rt
