// The symbol library and the registry of behaviour classes.
#include "runtime/symbol.h"

namespace rt {

std::string Symbol::labelOf(int frame) const {
  for (const auto& [label, f] : labels)
    if (f == frame) return label;
  return {};
}

int Symbol::frameOf(const std::string& label) const {
  auto it = labels.find(label);
  return it == labels.end() ? 0 : it->second;
}

void BehaviourRegistry::add(const std::string& name, Behaviour behaviour) {
  behaviours_[name] = std::move(behaviour);
}

const Behaviour* BehaviourRegistry::find(const std::string& name) const {
  auto it = behaviours_.find(name);
  return it == behaviours_.end() ? nullptr : &it->second;
}

const Symbol* SymbolLibrary::find(const std::string& name) const {
  auto it = symbols_.find(name);
  return it == symbols_.end() ? nullptr : &it->second;
}

Symbol& SymbolLibrary::add(Symbol symbol) {
  // Assigning into the existing node keeps its address, so clips built from it stay valid.
  Symbol& slot = symbols_[symbol.name];
  slot = std::move(symbol);
  return slot;
}

ArtId SymbolLibrary::addArt(ArtSpec art) {
  art_.push_back(std::move(art));
  return static_cast<ArtId>(art_.size() - 1);
}

}  // namespace rt
