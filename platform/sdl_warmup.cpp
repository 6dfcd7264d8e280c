// Pictures the next screens will need, from the scene data.
#include "platform/sdl_warmup.h"

#include <set>
#include <tuple>

namespace platform {

namespace {

// Scenes nest a few levels deep; a cycle is refused by the loader, the bound is for safety only.
constexpr int kMaxDepth = 32;

struct Walk {
  const rt::SymbolLibrary& library;
  std::vector<PlannedPicture> out;
  std::set<std::tuple<const void*, double, double, double, double>> seen;

  void add(PlannedPicture p) {
    const void* what = p.text ? static_cast<const void*>(p.text) : static_cast<const void*>(&library.art(p.art));
    if (seen.emplace(what, p.toStage.a, p.toStage.b, p.toStage.c, p.toStage.d).second) out.push_back(p);
  }

  bool firstLook = false;  // each clip on its first frame only

  void symbol(const rt::Symbol& s, const rt::Affine& at, int onlyFrame, int depth) {
    if (depth > kMaxDepth) return;
    for (size_t f = 0; f < s.art.size(); ++f) {
      if (onlyFrame > 0 && static_cast<int>(f) + 1 != onlyFrame) continue;
      for (rt::ArtId id : s.art[f])
        if (id >= 0 && static_cast<size_t>(id) < library.allArt().size()) add({id, nullptr, at});
    }
    for (const rt::ChildSpec& c : s.children) {
      if (onlyFrame > 0 && !c.spans(onlyFrame)) continue;
      // A child's scale on each of its motion keyframes as well as where it is placed.
      std::vector<rt::Affine> scales{rt::Affine::fromPlacement(0, 0, c.scaleX, c.scaleY, c.rotation)};
      for (const rt::Keyframe& k : c.motion)
        if (k.scaleX || k.scaleY || k.rotation)
          scales.push_back(rt::Affine::fromPlacement(0, 0, k.scaleX.value_or(c.scaleX), k.scaleY.value_or(c.scaleY),
                                                     k.rotation.value_or(c.rotation)));
      for (const rt::Affine& local : scales) {
        const rt::Affine m = at * local;
        if (c.textField) {
          if (!c.textField->text.empty()) add({-1, &*c.textField, m});
        } else if (const rt::Symbol* child = library.find(c.symbol)) {
          symbol(*child, m, firstLook ? 1 : 0, depth + 1);
        }
      }
    }
  }
};

}  // namespace

std::vector<PlannedPicture> planScreen(const rt::SymbolLibrary& library, const rt::Symbol& root, int frame,
                                       bool firstLook) {
  Walk walk{library, {}, {}};
  walk.firstLook = firstLook;
  if (frame >= 1 && frame <= root.frames) walk.symbol(root, rt::Affine{}, frame, 0);
  return std::move(walk.out);
}

std::vector<int> screensNear(int current, int frames, int reach) {
  std::vector<int> out;
  if (current < 1 || current > frames) return out;
  out.push_back(current);
  for (int d = 1; d <= reach; ++d) {
    if (current + d <= frames) out.push_back(current + d);
    if (current - d >= 1) out.push_back(current - d);
  }
  return out;
}

}  // namespace platform
