// A named local key-value store: booleans, 32-bit integers, numbers, texts and nested lists.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace rt {

struct StoreValue;
using StoreList = std::vector<StoreValue>;

struct StoreValue {
  std::variant<bool, std::int32_t, double, std::string, StoreList> v;
  StoreValue() : v(false) {}
  StoreValue(bool b) : v(b) {}                       // NOLINT
  StoreValue(std::int32_t i) : v(i) {}               // NOLINT
  StoreValue(double d) : v(d) {}                     // NOLINT
  StoreValue(std::string s) : v(std::move(s)) {}     // NOLINT
  StoreValue(const char* s) : v(std::string(s)) {}   // NOLINT
  StoreValue(StoreList l) : v(std::move(l)) {}       // NOLINT
  bool operator==(const StoreValue&) const = default;
  const bool* asBool() const { return std::get_if<bool>(&v); }
  const std::int32_t* asInt() const { return std::get_if<std::int32_t>(&v); }
  const double* asNumber() const { return std::get_if<double>(&v); }
  const std::string* asText() const { return std::get_if<std::string>(&v); }
  const StoreList* asList() const { return std::get_if<StoreList>(&v); }
};

// Writes are held in memory until flush(), which writes everything in one transaction.
class Store {
 public:
  virtual ~Store() = default;
  virtual std::optional<StoreValue> get(const std::string& key) const = 0;
  virtual void set(const std::string& key, StoreValue value) = 0;
  virtual void remove(const std::string& key) = 0;
  virtual std::vector<std::string> keys() const = 0;
  // Stored size in bytes; 0 exactly when no key is stored.
  virtual std::size_t size() const = 0;
  // Removes every key, in memory and on disk, at once.
  virtual void clear() = 0;
  // Writes the held changes; false (and a trace line) if the write failed, the data kept in memory.
  virtual bool flush() = 0;
};

// The stored form of a value: JSON in which an integer is written without a point and a number
// always with one (2.0 stays a number), so every type reads back as it was written. Numbers that
// JSON cannot hold (infinities, NaN) are written as {"number":"inf"|"-inf"|"nan"}.
std::string encodeStoreValue(const StoreValue& value);
// How deep stored lists may nest (a list holding a list is 2 deep). The game's own values are a
// few deep; a deeper one is damage, and reading it must not exhaust the stack.
inline constexpr int kMaxStoreDepth = 64;
// nullopt for text that is not a value of this form (an integer outside 32 bits among them, or
// lists nested deeper than kMaxStoreDepth).
std::optional<StoreValue> decodeStoreValue(const std::string& text);
// What one key adds to `size()`: the bytes of the key and of its stored form.
std::size_t storedBytes(const std::string& key, const StoreValue& value);

// The store for tests: everything in memory; `flushes()` counts the flushes.
class MemoryStore : public Store {
 public:
  std::optional<StoreValue> get(const std::string& key) const override;
  void set(const std::string& key, StoreValue value) override { data_[key] = std::move(value); }
  void remove(const std::string& key) override { data_.erase(key); }
  std::vector<std::string> keys() const override;
  std::size_t size() const override;
  void clear() override { data_.clear(); flushed_.clear(); }
  bool flush() override { flushed_ = data_; ++flushes_; return true; }
  int flushes() const { return flushes_; }
  void reload() { data_ = flushed_; }  // drops unflushed writes, as a killed process would
  const std::map<std::string, StoreValue>& flushed() const { return flushed_; }  // what a new process would read

 private:
  std::map<std::string, StoreValue> data_, flushed_;
  int flushes_ = 0;
};

}  // namespace rt
