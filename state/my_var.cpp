// MyVar's reset and its table from names to fields, both made from the one field list.
#include "state/my_var.h"

#include <algorithm>

namespace game {

// The fields are assigned in place, so the pointers held by fields() stay valid across a reset.
void MyVar::reset_fun() {
#define MYVAR_RESET(type, name, init, record) name = type(init);
  MYVAR_FIELDS(MYVAR_RESET)
#undef MYVAR_RESET
}

const std::vector<FieldInfo>& MyVar::fields() {
  static const std::vector<FieldInfo> table = [] {
    std::vector<FieldInfo> t;
// `record` is pasted after check::, so a Range(...) row becomes check::Range(...). The + turns the
// lambda into the plain function pointer that FieldInfo::reset holds.
#define MYVAR_INFO(type, name, init, record)                                                       \
  t.push_back({#name, FieldRef(&MyVar::name), check::record.kind != FieldCheck::Kind::Unsaved, check::record, \
               +[] { MyVar::name = type(init); }});
    MYVAR_FIELDS(MYVAR_INFO)
#undef MYVAR_INFO
    return t;
  }();
  return table;
}

FieldRef MyVar::field(std::string_view name) {
  const auto& table = fields();
  // The match is exact, including case.
  auto it = std::find_if(table.begin(), table.end(), [&](const FieldInfo& f) { return name == f.name; });
  return it == table.end() ? FieldRef{} : it->ref;
}

bool* MyVar::flag(std::string_view name) {
  FieldRef ref = field(name);
  // A name with another type also ends as nullptr: "total" yields an int*.
  bool** b = std::get_if<bool*>(&ref);
  return b ? *b : nullptr;
}

}  // namespace game
