// The shell's fields, once, as
//   X(type, name, initial value, at a new game, in the save record)
// `at a new game`: Reset for the fields a new game gives their initial value again
// (Ads::resetvaribl), Kept for what carries on (the switches of the running program, the clock's
// texts, which the next second writes anew). `in the save record`: NotSaved; LiveValue for a
// live object or handle, written empty and never read back; or (Checked{check, value}) with the
// check a value read back must pass (state/field_check.h) and the value a record without it
// gives. The record's keys are the names, in the order of this list, and keep their letters and
// case: stored saves rely on them.
//
// The members of Ads, resetvaribl, the lookup by name (ads_fields.h) and the shell's part of the
// save record are all made from this list, so a field is never written twice.
#pragma once

#define ADS_FIELDS(X) \
  /* The advert countdown runs down from 300 and starts again at 300 as it reaches 0, so a saved */ \
  /* one holds 1 to 300; without one, a continued game counts from 300 as a new one does, not */ \
  /* from 0, which would start a break in its first second. */ \
  X(double, timeCnt, 0, Kept, (Checked{Range(1, 300), 300.0})) /* seconds until the next advert break */ \
  X(bool, gameStatus, false, Kept, (Checked{Saved, false})) /* the game is finished */ \
  X(int, timerunss, 0, Reset, (Checked{Range(0, kLongestPlaySeconds), 0})) /* seconds counted by the play clock */ \
  X(std::string, min, "", Kept, (Checked{Digits(2, 9, kLongestPlaySeconds / 60), ""})) /* the clock as last shown: minutes */ \
  X(std::string, sec, "", Kept, (Checked{Digits(2, 2, 59), ""})) /* ... and seconds */ \
  X(int, score, 0, Reset, (Checked{Range(0, 7.0 * kLongestPlaySeconds), 0})) \
  X(bool, bgSndObj, false, Kept, LiveValue{}) /* the background music has been created in this run */ \
  X(std::string, subSoundObj, "", Kept, LiveValue{}) /* the effect last played */ \
  X(rt::TimerId, gid, 0, Kept, LiveValue{}) /* the play clock's interval */ \
  X(bool, once, false, Reset, NotSaved{}) /* the first-entry setup has run for this game */ \
  X(bool, gametimeStart, false, Kept, NotSaved{}) /* play is running */ \
  X(bool, gametimePause, false, Kept, NotSaved{}) /* the in-game menu is open */ \
  X(bool, timedeactive, false, Kept, NotSaved{}) /* the application went to the background during play */ \
  X(bool, adStatus, false, Kept, NotSaved{}) /* the break animation was frozen by a deactivation */ \
  X(bool, ef_mut, false, Kept, NotSaved{}) /* all sound muted */ \
  X(rt::TimerId, tInt, 0, Kept, NotSaved{}) /* the advert countdown's interval */ \
  X(std::string, Rstr, "", Kept, NotSaved{}) /* label the right arrow leads to */ \
  X(std::string, Tstr, "", Kept, NotSaved{}) /* label the left arrow leads to */ \
  X(bool, hasWifi, false, Kept, NotSaved{}) \
  X(bool, hasMobile, false, Kept, NotSaved{})
