// The places of the tower where a player acts (a room view, a spot's close-up view, the
// inspection panel with an item in it) and the actions a player can take in one: what is shown
// there and listens for a touch, the held items to use on it, and the puzzles' moves.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "app/solve/session.h"
#include "app/solve/solver.h"
#include "rooms/room_table.h"

namespace solve {

struct Place {
  const game::rooms::RoomInfo* room = nullptr;  // null for the inspection panel
  int spot = 0;                                 // 0: the room view
  int panel = 0;                                // the item looked at in the panel
};

class World {
 public:
  explicit World(Session& session) : session_(session) {}

  // Reads the places and the item chain from the running game.
  void load();
  const std::vector<Place>& places() const { return places_; }
  // Where the items' takers stand, as indices of places().
  std::vector<size_t> placesTaking(int item) const;

  // Can the player go there now: the spot still in its room's list, the item held.
  bool available(const Place& place) const;
  // Walks there as a player does; false when the way is shut.
  bool go(const Place& place);
  // The actions to try in the place the player stands in, the likeliest first.
  std::vector<Step> trials(const Place& place);
  // Plays a trial, lets the game settle and puts the selection and the panel back.
  void perform(const Place& place, Step& step);
  // A step at this place, its words filled in.
  Step stepAt(const Place& place, Step::Kind kind);

 private:
  rt::DisplayObject* scope(const Place& place);
  std::string titleOf(const Place& place);
  void leave(const Place* next);
  void deselect();
  void closePanel();
  void playDials(Step& step);
  void playTiles(Step& step);
  void playPieces(Step& step);

  Session& session_;
  std::vector<Place> places_;
  std::map<std::string, std::vector<int>> takes_;   // instance or panel -> items it takes
  std::map<int, std::vector<size_t>> takers_;       // item -> places that take it
};

}  // namespace solve
