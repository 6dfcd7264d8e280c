// The five-piece puzzle of the bedside lamp: the five pieces (items 39 to 43) go one by one into
// the sockets of its tray, then each is dragged onto its outline in the lampshade. With all five
// in place open9 is set, which the five-dial lock waits for.
//
//   1               placement: `mc2` takes the pieces into s1..s5, in any order
//   2 "end1"        assembly: d1..d5 follow the finger; over its own target hit<i> a piece snaps
//                   in and its picture m<i> shows; released anywhere else it goes home
//   3 "end"         the finished shade
// What was snapped in is not saved: a reopened lamp starts the assembly with every piece at home.
#pragma once
#include "puzzles/swap_pieces_host.h"
#include "puzzles/tile_swap.h"
#include "runtime/display_object.h"
#include "runtime/symbol.h"

namespace game::puzzles {

class FivePiece : public rt::Clip, public SocketOwner {
 public:
  static constexpr int kPieces = 5;
  static constexpr const char* kTrayNeeds = "The lamp's tray has a place for each of five panes.";
  static constexpr int kFirstPiece = 39;  // item of piece i: 38 + i
  static constexpr double kTargetScale = 0.3;  // a target's drop area: 30 % of its drawn size
  static constexpr double kFollow = 0.2;       // share of the way to the finger a piece makes a frame

  FivePiece(rt::Runtime& runtime, const rt::Symbol& symbol, SwapPiecesHost& host);
  ~FivePiece() override;

  void checks() override;
  void mc2_fun1();
  void Fun();                     // arms the pieces
  void down_fun(rt::Clip& piece);
  void up_fun();
  void enter_fun();
  void checkfun();

  rt::Ref<rt::Clip> clip;  // the piece being dragged
  bool dragged = false;

  static bool allPlaced();

 private:
  rt::Clip* part(const std::string& childName) const;
  void detachStage();
  void detachRelease();
  void snapIn(rt::Clip& piece, int num);

  SwapPiecesHost& host_;
  rt::ListenerId releaseListener_ = 0, frameListener_ = 0;
};

}  // namespace game::puzzles
