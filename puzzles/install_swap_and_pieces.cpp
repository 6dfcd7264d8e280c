/*
 * Registers the factories of four clip types, checks their scene symbols and describes how items
 * pass between the puzzles. The three puzzles share one host, while a socket is built without one.
 * The links meet through the item numbers: what the piece cache gives out, the five-piece puzzle
 * takes. Each spend or spot names the flags that tell it has happened.
 */
#include "puzzles/install_swap_and_pieces.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "inventory/inventory.h"
#include "puzzles/five_piece.h"
#include "puzzles/piece_cache.h"
#include "puzzles/tile_swap.h"
#include "runtime/scene_loader.h"
#include "puzzles/shell_host.h"
#include "shell/ads.h"

namespace game::puzzles {

namespace {

// The puzzles' host in the running game: the shell's input lock and the inventory's operations.
class ShellSwapPiecesHost : public InShell<SwapPiecesHost> {
 public:
  using InShell::InShell;
  void MarrSpliceFun3(int n) override {
    if (context_.inventory) context_.inventory->MarrSpliceFun3(n);
  }
};

// Counts from 1, as the children are named: the prefix s with a count of 4 gives s1, s2, s3 and
// s4.
std::vector<std::string> numbered(const char* prefix, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

template <class Puzzle>
rt::Behaviour behaviourOf(std::shared_ptr<SwapPiecesHost> host, std::vector<std::string> children) {
  // The factory shares ownership of the host because the puzzle is given only a reference to it;
  // the host lives at least as long as the factory does.
  return rt::Behaviour{[host](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                         return std::make_shared<Puzzle>(runtime, symbol, *host);
                       },
                       std::move(children)};
}

struct LabelAt {
  const char* label;
  int frame;
};
struct Expected {
  const char* behaviour;
  int frames;
  std::vector<LabelAt> labels;
};

}  // namespace

// Tests only symbols that carry one of the listed behaviours; a symbol with any other passes
// untouched.
void checkSwapAndPiecesScenes(const rt::SymbolLibrary& library) {
  static const std::vector<Expected> expected = {
      {"TileSwap", 11, {{"s1", 4}, {"s3", 6}, {"ss", 7}, {"end", 11}}},
      {"PieceCache", PieceCache::kUnlockFrame + 1, {{"end", PieceCache::kUnlockFrame + 1}}},
      {"FivePiece", 3, {{"end1", 2}, {"end", 3}}},
      {"Socket", 2, {}},
  };
  for (const auto& [name, symbol] : library.symbols()) {
    for (const Expected& e : expected) {
      if (symbol.behaviour != e.behaviour) continue;
      const std::string where = symbol.file + ": symbol '" + name + "': ";
      // An exact count, not a minimum: a FivePiece of 4 frames is refused as well as one of 2,
      // since its scripts are tied to frames 1 to 3.
      if (symbol.frames != e.frames)
        throw rt::SceneError(where + "a " + e.behaviour + " has " + std::to_string(e.frames) + " frames, not " +
                             std::to_string(symbol.frames));
      // Clips jump by label while their scripts sit on numbers, as FivePiece does with end1 and
      // frame 2, so a label that moved would miss its script.
      for (const LabelAt& l : e.labels)
        if (symbol.frameOf(l.label) != l.frame)
          throw rt::SceneError(where + "a " + e.behaviour + " needs the label '" + l.label + "' on frame " +
                               std::to_string(l.frame));
    }
  }
}

void installSwapAndPieces(rt::BehaviourRegistry& registry, GameContext& context) {
  auto host = std::make_shared<ShellSwapPiecesHost>(context);
  registry.add("Socket", rt::Behaviour{[](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                                         return std::make_shared<Socket>(runtime, symbol);
                                       },
                                       {}});
  registry.add("TileSwap", behaviourOf<TileSwap>(host, joined({{"mc", "mc1", "mc2", "pt1"}, numbered("s", 4),
                                                               numbered("m", 4)})));
  registry.add("PieceCache", behaviourOf<PieceCache>(host, joined({{"mc"}, numbered("pt", 5)})));
  registry.add("FivePiece", behaviourOf<FivePiece>(host, joined({{"mc2"}, numbered("s", 5), numbered("d", 5),
                                                                 numbered("hit", 5), numbered("m", 5)})));
  context.sceneChecks.push_back(checkSwapAndPiecesScenes);

  // Every item used on these puzzles leaves at its use, with the flag the use sets.
  ItemLink swap{"tileswap", {TileSwap::kAxeItem}, {TileSwap::kRewardItem}};
  swap.spends.push_back({TileSwap::kAxeItem, {"axe_hitted"}});
  // A toy's flag is named after its socket, not its item: the toy for socket 2 is spent once
  // toy2_hitted is set.
  for (const TileSwap::Toy& toy : TileSwap::kToys) {
    swap.takes.push_back(toy.item);
    swap.spends.push_back({toy.item, {"toy" + std::to_string(toy.socket) + "_hitted"}});
  }
  swap.spots.push_back({3, TileSwap::kHarpSpot, {"puzzlesolved1"}});
  swap.spots.push_back({0, TileSwap::kRetireSpot, {"magnut_taken"}});
  ItemLink cache{"piececache", {PieceCache::kMagnetItem}, {}};
  cache.spends.push_back({PieceCache::kMagnetItem, {"magnut_hitted"}});
  ItemLink picture{"fivepiece", {}, {}};
  AllFlags piecesTaken;
  // One pass fills both links, so the items the cache gives and those the picture takes stay the
  // same. For i = 2 the item is kFirstPiece + 1; pz2_taken counts towards retiring the cache's
  // spot, and pz2_hitted marks the item as spent.
  for (int i = 1; i <= PieceCache::kPieces; ++i) {
    const int item = PieceCache::kFirstPiece + i - 1;
    cache.gives.push_back(item);
    piecesTaken.push_back("pz" + std::to_string(i) + "_taken");
    picture.takes.push_back(item);
    picture.spends.push_back({item, {"pz" + std::to_string(i) + "_hitted"}});
  }
  // Comes after the loop because the spot waits for the whole set of flags collected there.
  cache.spots.push_back({0, PieceCache::kRetireSpot, piecesTaken});
  context.itemLinks.push_back(swap);
  context.itemLinks.push_back(cache);
  context.itemLinks.push_back(picture);
}

}  // namespace game::puzzles
