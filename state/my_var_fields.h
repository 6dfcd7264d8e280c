// The catalogue of a game's state: every field of MyVar, once, as
//   X(type, name, initial value, what the save record makes of it)
// The last column is Unsaved for the switches of the running program, else the check a value read
// back from the record must pass (state/field_check.h): Saved takes any value of the field's type.
// MyVar's fields, reset_fun, the lookup by name and the save record's key list and checks are all
// made from this one list, so a field is never written twice. The names are also the save
// record's keys and keep their letters and case. TopCount is a spot of the room last entered. The
// room frames and spot counts the checks allow are the room table's (state/rooms.h).
#pragma once

#include "state/item_count.h"
#include "state/rooms.h"

// Expands X once for each row, so whoever includes the list decides what a row becomes: a static
// member, a reset statement or an entry in the table behind MyVar::fields(). The save record is
// built from that table, skipping Unsaved rows, and is written and read in row order. Loading
// looks values up by name, so moving a row does not upset an existing record. Renaming one does:
// the old key is no longer read, and the new key counts as missing and starts at its initial
// value, as does a newly added row.
#define MYVAR_FIELDS(X) \
  X(bool, yes_Clicked, false, Unsaved) \
  X(bool, no_Clicked, false, Unsaved) \
  X(bool, screenDismiss, false, Unsaved) \
  X(bool, monopen, false, Unsaved) \
  X(bool, monVal, false, Unsaved) \
  X(bool, Hint_clicked, false, Unsaved) \
  X(int, lastFrame, 0, Range(rooms::firstRoomFrame(), rooms::lastRoomFrame())) \
  X(Text, ZoomCount, "", RoomLabel) \
  X(int, TopCount, 0, Range(0, rooms::mostSpots())) \
  X(bool, HitClip, false, Saved) \
  X(int, down_num, 0, Fixed) \
  X(ObjectRef, ZoomClip, {}, Live) \
  X(List, MArr1, (List{"", 1, 2, 3, 4, 5, 6, 7, 8}), SpotList(rooms::spotsOf(1))) \
  X(List, MArr2, (List{"", 1, 2, 3, 4, 5}), SpotList(rooms::spotsOf(2))) \
  X(List, MArr3, (List{"", 1, 2, 3, 4, 5, 6, 8}), SpotList(rooms::spotsOf(3))) \
  X(List, MArr4, (List{"", 1, 2, 3, 4, 5}), SpotList(rooms::spotsOf(4))) \
  X(List, MArr5, (List{"", 1, 2, 3, 4, 5, 6}), SpotList(rooms::spotsOf(5))) \
  X(List, MArr6, (List{"", 1, 2, 3, 4}), SpotList(rooms::spotsOf(6))) \
  X(List, MArr7, (List{"", 1, 2, 3, 4, 5, 6}), SpotList(rooms::spotsOf(7))) \
  X(List, MArr8, (List{"", 1, 2, 3, 4, 5}), SpotList(rooms::spotsOf(8))) \
  X(List, array, {}, ItemList) \
  X(int, total, kItemCount, Fixed) \
  X(List, InwArr, (List{"", 6, 8, 18, 21, 22, 25, 36, 45, 50, 63, 69, 71}), Fixed) \
  X(int, NCount, 0, Fixed) \
  X(int, cnt, 0, Fixed) \
  X(int, ClueCount, 0, Fixed) \
  X(int, Ntotal, 46, Fixed) \
  X(int, INVCount, 100, Fixed) \
  X(bool, menu_clicked, false, Fixed) \
  X(bool, EntClip, false, Fixed) \
  X(bool, ShotClip, false, Fixed) \
  X(bool, open1, false, Saved) \
  X(bool, open2, false, Saved) \
  X(bool, open3, false, Saved) \
  X(bool, open4, false, Saved) \
  X(bool, open5, false, Saved) \
  X(bool, open6, false, Saved) \
  X(bool, open7, false, Saved) \
  X(bool, open8, false, Saved) \
  X(bool, open9, false, Saved) \
  X(bool, open10, false, Saved) \
  X(bool, open11, false, Saved) \
  X(bool, open12, false, Saved) \
  X(bool, open13, false, Saved) \
  X(bool, open14, false, Saved) \
  X(bool, puzzlesolved1, false, Saved) \
  X(bool, puzzlesolved2, false, Saved) \
  X(bool, puzzlesolved3, false, Saved) \
  X(bool, puzzlesolved4, false, Saved) \
  X(bool, puzzlesolved5, false, Saved) \
  X(bool, stone_taken, false, Saved) \
  X(bool, wood_taken, false, Saved) \
  X(bool, bone_taken, false, Saved) \
  X(bool, bone2_taken, false, Saved) \
  X(bool, nife_taken, false, Saved) \
  X(bool, pipe_taken, false, Saved) \
  X(bool, leaf_taken, false, Saved) \
  X(bool, stick_taken, false, Saved) \
  X(bool, bent_taken, false, Saved) \
  X(bool, villu_taken, false, Saved) \
  X(bool, a1_taken, false, Saved) \
  X(bool, a2_taken, false, Saved) \
  X(bool, tool1_taken, false, Saved) \
  X(bool, pot_taken, false, Saved) \
  X(bool, rolar_taken, false, Saved) \
  X(bool, sharp_taken, false, Saved) \
  X(bool, kerosin_taken, false, Saved) \
  X(bool, piece_taken, false, Saved) \
  X(bool, st2_taken, false, Saved) \
  X(bool, fire_taken, false, Saved) \
  X(bool, p1_taken, false, Saved) \
  X(bool, p2_taken, false, Saved) \
  X(bool, vilaku_taken, false, Saved) \
  X(bool, hammer_taken, false, Saved) \
  X(bool, h1_taken, false, Saved) \
  X(bool, sts_taken, false, Saved) \
  X(bool, tools_taken, false, Saved) \
  X(bool, tools2_taken, false, Saved) \
  X(bool, tools3_taken, false, Saved) \
  X(bool, tools4_taken, false, Saved) \
  X(bool, tools5_taken, false, Saved) \
  X(bool, tools6_taken, false, Saved) \
  X(bool, vaal_taken, false, Saved) \
  X(bool, vaal2_taken, false, Saved) \
  X(bool, magnut_taken, false, Saved) \
  X(bool, print_taken, false, Saved) \
  X(bool, Aram_taken, false, Saved) \
  X(bool, key_taken, false, Saved) \
  X(bool, coin_taken, false, Saved) \
  X(bool, cutter_taken, false, Saved) \
  X(bool, angle_taken, false, Saved) \
  X(bool, kuchi_taken, false, Saved) \
  X(bool, needle_taken, false, Saved) \
  X(bool, gunny_taken, false, Saved) \
  X(bool, oil_taken, false, Saved) \
  X(bool, vandu_taken, false, Saved) \
  X(bool, opener_taken, false, Saved) \
  X(bool, wire_taken, false, Saved) \
  X(bool, kokki_taken, false, Saved) \
  X(bool, rr_taken, false, Saved) \
  X(bool, red_taken, false, Saved) \
  X(bool, tire_taken, false, Saved) \
  X(bool, sets_taken, false, Saved) \
  X(bool, bolls_taken, false, Saved) \
  X(bool, blade_taken, false, Saved) \
  X(bool, kambi_taken, false, Saved) \
  X(bool, bend_taken, false, Saved) \
  X(bool, hint_taken, false, Saved) \
  X(bool, gold_taken, false, Saved) \
  X(bool, pz1_taken, false, Saved) \
  X(bool, pz2_taken, false, Saved) \
  X(bool, pz3_taken, false, Saved) \
  X(bool, pz4_taken, false, Saved) \
  X(bool, pz5_taken, false, Saved) \
  X(bool, toy1_taken, false, Saved) \
  X(bool, toy2_taken, false, Saved) \
  X(bool, toy3_taken, false, Saved) \
  X(bool, toy4_taken, false, Saved) \
  X(bool, rose_taken, false, Saved) \
  X(bool, coconut_taken, false, Saved) \
  X(bool, banana_taken, false, Saved) \
  X(bool, egg_taken, false, Saved) \
  X(bool, stone_hitted, false, Saved) \
  X(bool, pipe_hitted, false, Saved) \
  X(bool, stick_hitted, false, Saved) \
  X(bool, bone1_hitted, false, Saved) \
  X(bool, bone2_hitted, false, Saved) \
  X(bool, bone3_hitted, false, Saved) \
  X(bool, bone4_hitted, false, Saved) \
  X(bool, nife1_hitted, false, Saved) \
  X(bool, nife2_hitted, false, Saved) \
  X(bool, nife3_hitted, false, Saved) \
  X(bool, nife4_hitted, false, Saved) \
  X(bool, nife5_hitted, false, Saved) \
  X(bool, nife6_hitted, false, Saved) \
  X(bool, nife7_hitted, false, Saved) \
  X(bool, a1_hitted, false, Saved) \
  X(bool, a2_hitted, false, Saved) \
  X(bool, rolar_hitted, false, Saved) \
  X(bool, pot_hitted, false, Saved) \
  X(bool, sharp_hitted, false, Saved) \
  X(bool, slice_hitted, false, Saved) \
  X(bool, st2_hitted, false, Saved) \
  X(bool, kero_hitted, false, Saved) \
  X(bool, villu_hitted, false, Saved) \
  X(bool, fire_hitted, false, Saved) \
  X(bool, p3_hitted, false, Saved) \
  X(bool, hammer_hitted, false, Saved) \
  X(bool, tools_hitted, false, Saved) \
  X(bool, tools2_hitted, false, Saved) \
  X(bool, tools3_hitted, false, Saved) \
  X(bool, tools4_hitted, false, Saved) \
  X(bool, tools5_hitted, false, Saved) \
  X(bool, tools6_hitted, false, Saved) \
  X(bool, vall2_hitted, false, Saved) \
  X(bool, axe_hitted, false, Saved) \
  X(bool, magnut_hitted, false, Saved) \
  X(bool, Aram_hitted, false, Saved) \
  X(bool, key_hitted, false, Saved) \
  X(bool, coin_hitted, false, Saved) \
  X(bool, cutter_hitted, false, Saved) \
  X(bool, kuchi_hitted, false, Saved) \
  X(bool, needle_hitted, false, Saved) \
  X(bool, gunny_hitted, false, Saved) \
  X(bool, oil_hitted, false, Saved) \
  X(bool, vandu_hitted, false, Saved) \
  X(bool, opener_hitted, false, Saved) \
  X(bool, wire_hitted, false, Saved) \
  X(bool, kokki_hitted, false, Saved) \
  X(bool, rr_hitted, false, Saved) \
  X(bool, tire_hitted, false, Saved) \
  X(bool, k1_hitted, false, Saved) \
  X(bool, k2_hitted, false, Saved) \
  X(bool, k3_hitted, false, Saved) \
  X(bool, blade_hitted, false, Saved) \
  X(bool, bend_hitted, false, Saved) \
  X(bool, bend1_hitted, false, Saved) \
  X(bool, gold_hitted, false, Saved) \
  X(bool, jass_hitted, false, Saved) \
  X(bool, toy1_hitted, false, Saved) \
  X(bool, toy2_hitted, false, Saved) \
  X(bool, toy3_hitted, false, Saved) \
  X(bool, toy4_hitted, false, Saved) \
  X(bool, pz1_hitted, false, Saved) \
  X(bool, pz2_hitted, false, Saved) \
  X(bool, pz3_hitted, false, Saved) \
  X(bool, pz4_hitted, false, Saved) \
  X(bool, pz5_hitted, false, Saved) \
  X(bool, furit1_hitted, false, Saved) \
  X(bool, furit2_hitted, false, Saved) \
  X(bool, furit3_hitted, false, Saved) \
  X(bool, furit4_hitted, false, Saved)
