// The save record: one saved game in the store "kestrel06", one key per field under the field's
// own name. MyVar's part comes from its field list; the shell gives its own list (shell's
// ads_fields.h), and both are written and read by the one walk here.
//
// Reading back trusts nothing: a key that is missing, of the wrong type or outside what its field
// can hold (a list with any bad entry among them) is taken as missing, so its field gets its
// initial value, and the load says so in one trace line. Keys the game does not know (a record of another build) are left in the store as
// they are.
#pragma once
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "runtime/services/store.h"
#include "state/field_check.h"
#include "state/my_var.h"

namespace game {

// A key that only travels with the record: no field holds it, it is written as it stands and on
// load only compared.
struct Constant {
  rt::StoreValue value;
};
// A live object or handle (a screen object, a sound, a timer): written as an empty value and never
// read back. `emptied`, when set, is the reference the load empties, so the game gives it a fresh
// value before its next use.
struct LiveRef {
  ObjectRef* emptied = nullptr;
};
using RecordTarget = std::variant<bool*, int*, double*, Text*, List*, LiveRef, Constant>;

struct RecordField {
  std::string key;
  RecordTarget target;
  FieldCheck check;
  std::function<void()> reset;  // gives the field its initial value; empty for a Constant
};
using Record = std::vector<RecordField>;

// MyVar's part of the record: every saved field of its list, in declaration order.
const Record& myVarRecord();

// What a load found wrong, for the developers' trace.
struct LoadReport {
  std::vector<std::string> missing;   // keys not in the store
  std::vector<std::string> damaged;   // "key: what was wrong", one per key taken as missing or mended
  std::vector<std::string> unusable;  // keys whose field got its initial value: missing or refused
  // The field of `key`, missing or refused, was rebuilt from the fields that imply it: its one
  // line says so, `how` in place of "taken as missing".
  void rebuilt(const std::string& key, const std::string& how);
  // One line per damaged or rebuilt key, and one naming every missing key.
  std::vector<std::string> traceLines() const;
};

// Writes every field under its key; the caller flushes.
void writeRecord(rt::Store& store, const Record& fields);
// Reads every field back from `store`, checked (see above).
void readRecord(const rt::Store& store, const Record& fields, LoadReport& report);

// Room entry: MyVar.lastFrame and ZoomCount, and `lastFrame` into the store at once (no flush).
void recordRoom(int frame, const std::string& label);
// The room frame the store names under `lastFrame`, or 0 when it names none that a game can
// continue in (missing, not a whole number, not a room).
int savedRoomFrame(const rt::Store& store);

}  // namespace game
