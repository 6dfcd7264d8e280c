// The value codec shared by every store, and the in-memory store for tests.
#include "runtime/services/store.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace rt {
namespace {

using nlohmann::json;

json toJson(const StoreValue& value) {
  return std::visit(
      [](const auto& x) -> json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, double>) {
          // NaN and the infinities must be caught before json(x), because the library dumps them
          // as null, which fromJson refuses.
          if (std::isnan(x)) return json{{"number", "nan"}};
          if (std::isinf(x)) return json{{"number", x > 0 ? "inf" : "-inf"}};
          return json(x);
        } else if constexpr (std::is_same_v<T, StoreList>) {
          // Starting from an explicit array makes an empty list come out as [] instead of null.
          json out = json::array();
          for (const StoreValue& item : x) out.push_back(toJson(item));
          return out;
        } else {
          return json(x);
        }
      },
      value.v);
}

// Recurses once per list level; decodeStoreValue bounds that depth before calling it.
std::optional<StoreValue> fromJson(const json& j) {
  switch (j.type()) {
    case json::value_t::boolean:
      return StoreValue(j.get<bool>());
    case json::value_t::number_integer: {
      const auto i = j.get<std::int64_t>();
      if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
      return StoreValue(static_cast<std::int32_t>(i));
    }
    // The parser types integers without a minus sign as unsigned, so ordinary positive values land
    // here: 2147483647 is accepted, 2147483648 gives nullopt.
    case json::value_t::number_unsigned: {
      const auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
      return StoreValue(static_cast<std::int32_t>(u));
    }
    case json::value_t::number_float:
      return StoreValue(j.get<double>());
    case json::value_t::string:
      return StoreValue(j.get<std::string>());
    case json::value_t::array: {
      StoreList list;
      list.reserve(j.size());
      for (const json& item : j) {
        auto v = fromJson(item);
        // One unreadable item refuses the whole list, so a caller never gets a shortened one.
        if (!v) return std::nullopt;
        list.push_back(std::move(*v));
      }
      return StoreValue(std::move(list));
    }
    case json::value_t::object: {
      // An object is valid only as the wrapper toJson writes for non-finite numbers: exactly one
      // member, "number", holding a string.
      if (j.size() != 1 || !j.contains("number") || !j["number"].is_string()) return std::nullopt;
      const std::string& n = j["number"].get_ref<const std::string&>();
      if (n == "nan") return StoreValue(std::numeric_limits<double>::quiet_NaN());
      if (n == "inf") return StoreValue(std::numeric_limits<double>::infinity());
      if (n == "-inf") return StoreValue(-std::numeric_limits<double>::infinity());
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string encodeStoreValue(const StoreValue& value) { return toJson(value).dump(); }

namespace {
// How deep lists nest, read from the text in one pass (brackets inside strings do not count), so
// that a value nested too deeply is refused before anything recursive sees it.
bool nestsWithin(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and brackets behind it stay uncounted.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, [[1]] peaks at depth 2 and passes, while [[[1]]] is refused at its
      // third bracket.
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  // Unbalanced brackets can get this far; the parser in decodeStoreValue turns them away.
  return true;
}
}  // namespace

std::optional<StoreValue> decodeStoreValue(const std::string& text) {
  if (!nestsWithin(text, kMaxStoreDepth)) return std::nullopt;
  // With exceptions off, malformed text yields a discarded value, tested on the next line, instead
  // of a throw.
  json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return std::nullopt;
  return fromJson(j);
}

// The encoded form counts its quotes and brackets: key "hp" with integer 10 takes 2 + 2 = 4 bytes,
// with text "a" 2 + 3 = 5.
std::size_t storedBytes(const std::string& key, const StoreValue& value) {
  return key.size() + encodeStoreValue(value).size();
}

std::optional<StoreValue> MemoryStore::get(const std::string& key) const {
  auto it = data_.find(key);
  if (it == data_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> MemoryStore::keys() const {
  std::vector<std::string> out;
  out.reserve(data_.size());
  for (const auto& [key, value] : data_) out.push_back(key);
  return out;
}

// Encodes every value anew on each call, unflushed writes included. An encoded value has at least
// one byte, so even an empty key keeps the total above 0.
std::size_t MemoryStore::size() const {
  std::size_t total = 0;
  for (const auto& [key, value] : data_) total += storedBytes(key, value);
  return total;
}

}  // namespace rt
