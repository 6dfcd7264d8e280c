// MyVar: the whole state of the game in progress, one per process, read and written by field name
// from everywhere in the game. The fields come from the single list in my_var_fields.h.
#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/display_object.h"
#include "runtime/services/store.h"
#include "state/field_check.h"
#include "state/my_var_fields.h"

namespace game {

// An element of a game list: a number, or the placeholder "" at index 0 of the spot lists and of
// InwArr (such lists are scanned from index 1).
using ListItem = std::variant<int, std::string>;
using List = std::vector<ListItem>;
using Text = std::string;
using ObjectRef = rt::Ref<rt::DisplayObject>;

// The number at `item`, or `fallback` for the placeholder.
inline int itemNumber(const ListItem& item, int fallback = 0) {
  const int* n = std::get_if<int>(&item);
  return n ? *n : fallback;
}
inline bool isItem(const ListItem& item, int number) {
  const int* n = std::get_if<int>(&item);
  return n && *n == number;
}

// A field reached by its name as text.
using FieldRef = std::variant<std::monostate, bool*, int*, Text*, List*, ObjectRef*>;

struct FieldInfo {
  const char* name;
  FieldRef ref;
  bool saved;          // the save record holds it
  FieldCheck check;    // what a value read back from the record must be
  void (*reset)();     // gives the field its initial value
};

struct MyVar {
#define MYVAR_DECLARE(type, name, init, record) static inline type name = init;
  MYVAR_FIELDS(MYVAR_DECLARE)
#undef MYVAR_DECLARE

  // The store that holds the save record ("kestrel06"), opened once at program start; reset_fun
  // leaves it alone.
  static inline rt::Store* so = nullptr;
  static constexpr const char* kStoreName = "kestrel06";

  // Every field back to its initial value; each list gets a new list of its initial contents.
  static void reset_fun();
  // The field named `name`, or std::monostate for no such field.
  static FieldRef field(std::string_view name);
  // The flag named `name`, or nullptr if there is no boolean field of that name.
  static bool* flag(std::string_view name);
  // Every field in declaration order, with whether the save record holds it and how it is checked.
  static const std::vector<FieldInfo>& fields();
};

}  // namespace game
