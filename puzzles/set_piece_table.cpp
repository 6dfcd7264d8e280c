#include "puzzles/set_piece_table.h"

namespace game::puzzles {

namespace {
const std::vector<const char*> kBones = {"bone3_hitted", "bone4_hitted"};
// The knife serves seven targets; the last of them keeps it.
const std::vector<const char*> kKnife = {"nife1_hitted", "nife2_hitted", "nife3_hitted", "nife4_hitted",
                                         "nife5_hitted", "nife6_hitted", "nife7_hitted"};
}  // namespace

const std::vector<SetPieceSpec>& setPieces() {
  //  frame, flag, done, target, item, fate, group, addSpot, next, lock, release, needs
  static const std::vector<SetPieceSpec> pieces = {
      // The crystal ball's stand: the knife cuts its cord, the jawbone prises the base (the knife,
      // wedged in, comes back), the knife cuts again and the jawbone lifts the lid off the pipe.
      {"nife1_hitted",
       {{1, "nife1_hitted", 2, "mc", 4, Fate::Consumed, {}, 0, 2, 0, 0, "A cord ties the crystal ball's cap down."},
        {2, "bone3_hitted", 18, "mc1", 3, Fate::Shared, kBones, 0, 0, 3, 17,
         "The base sits fast in the stand. Something could prise it."},
        {18, "nife2_hitted", 19, "mc2", 4, Fate::Consumed, {}, 0, 19, 0, 0, "A second cord still holds the cap."},
        {19, "bone4_hitted", 35, "mc3", 3, Fate::Shared, kBones, 0, 0, 20, 34,
         "The cap is wedged tight on the pipe. Something could lever it."}},
       {},
       {{3, FrameStep::ItemBack, 4, {}},
        {17, FrameStep::Relayout, 0, {}},
        {20, FrameStep::ItemBackUnlessAll, 4, kKnife},
        {34, FrameStep::Relayout, 0, {}}},
       35, {{"pt1", 5, "pipe_taken"}}, 5, nullptr},
      // The sunflower's music box: the cog makes it play and hands out the picture frame; the key
      // winds it open on the coins.
      {"tools6_hitted",
       {{1, "tools6_hitted", 20, "mc", 44, Fate::Consumed, {}, 0, 0, 2, 19,
        "The music box has a gap where a cog should turn."},
        {21, "key_hitted", 30, "mc1", 47, Fate::Consumed, {}, 0, 0, 22, 29, "A small keyhole sits in the music box."}},
       {20, "pt1", 45, "print_taken", 21},
       {},
       30, {{"pt2", 48, "coin_taken"}}, 5, nullptr},
      // The sink: the pot goes under the tap, the chisel frees the jammed valve, out comes the can.
      {"pot_hitted",
       {{1, "pot_hitted", 2, "mc", 13, Fate::Consumed, {}, 0, 2, 0, 0,
        "The tap drips onto the bare floor of the sink."},
        {2, "sharp_hitted", 20, "mc1", 15, Fate::Consumed, {}, 0, 0, 3, 19, "The valve is jammed tight."}},
       {}, {}, 20, {{"pt1", 16, "kerosin_taken"}}, 3, nullptr},
      // The knife rack's stove: kerosene in the burner, the torch lights it, the box warms free.
      {"kero_hitted",
       {{1, "kero_hitted", 16, "mc", 16, Fate::Consumed, {}, 0, 0, 2, 15, "The stove's burner is dry."},
        {16, "fire_hitted", 35, "mc1", 20, Fate::Consumed, {}, 0, 0, 17, 34, "The burner is full. It needs a flame."}},
       {}, {}, 35, {{"pt1", 21, "p1_taken"}}, 5, nullptr},
      // The candelabra: the bent hook pulls the candle down, then fishes the note out of its holder.
      {"bend_hitted",
       {{1, "bend_hitted", 10, "mc", 70, Fate::Kept, {}, 0, 0, 2, 9, "The candle hangs high, out of reach."},
        {10, "bend1_hitted", 31, "mc1", 70, Fate::Consumed, {}, 0, 0, 11, 30,
         "Something is tucked deep in the candle's holder."}},
       {}, {}, 31, {{"pt1", 71, "hint_taken"}}, 2, nullptr},
      // The candelabra's music box: the gear set and the balls set it going, and the drum beside
      // it springs open (spot 7 of the music room).
      {"k1_hitted",
       {{1, "k1_hitted", 2, "mc", 65, Fate::Consumed, {}, 0, 2, 0, 0, "The music box's drum has no gears."},
        {2, "k2_hitted", 26, "mc1", 66, Fate::Consumed, {}, 7, 0, 3, 25,
         "Little hollows in the box wait for small balls."}},
       {}, {}, 26, {}, 0, nullptr},
      // The toolbox's coin slot: the coins drop in, a tap lifts the lid, the crate's lock is free.
      {"coin_hitted",
       {{1, "coin_hitted", 4, "mc", 48, Fate::Consumed, {}, 0, 0, 2, 3, "The slot is the size of a coin."},
        {4, nullptr, 0, "mc1", 0, Fate::None, {}, 0, 5, 0, 0, ""}},
       {}, {}, 5, {}, 0, "open10"},
      // The flower pot: a tap tips it over on the crowbar and the hatchet.
      {"open2",
       {{1, "open2", 2, "mc", 0, Fate::None, {}, 0, 2, 0, 0, ""}},
       {}, {}, 2, {{"pt1", 10, "a1_taken"}, {"pt2", 11, "a2_taken"}}, 3, nullptr},
  };
  return pieces;
}

const SetPieceSpec* setPieceNamed(const std::string& name) {
  for (const SetPieceSpec& piece : setPieces())
    if (name == piece.name) return &piece;
  return nullptr;
}

}  // namespace game::puzzles
