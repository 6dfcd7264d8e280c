// The store factory for tests.
#include "runtime/services/services.h"

namespace rt {

Store& MemoryStoreFactory::open(const std::string& name) {
  auto& slot = stores_[name];
  // Looking up a new name leaves a null pointer in the map, so only its first open builds a store.
  if (!slot) slot = std::make_unique<MemoryStore>();
  return *slot;
}

MemoryStore* MemoryStoreFactory::find(const std::string& name) {
  auto it = stores_.find(name);
  return it == stores_.end() ? nullptr : it->second.get();
}

}  // namespace rt
