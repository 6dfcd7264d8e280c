// Pictures the next screens will need, from the scene data.
#include "platform/sdl_warmup.h"

#include "runtime/runtime.h"

#include <set>
#include <tuple>

namespace platform {

namespace {

// Scenes nest a few levels deep; a cycle is refused by the loader, the bound is for safety only.
constexpr int kMaxDepth = 32;

struct Walk {
  const rt::SymbolLibrary& library;
  bool firstLook = false;  // each clip on its first frame, what is hidden or off the stage left out
  std::vector<PlannedPicture> out;
  std::set<std::tuple<const void*, double, double, double, double>> seen;

  // The stage, and a margin for a glow or a line of text running past its box.
  bool onStage(const rt::Rect& box, const rt::Affine& at) const {
    const rt::Rect r = at.mapRect(box);
    constexpr double kMargin = 40;
    return r.x + r.w >= -kMargin && r.y + r.h >= -kMargin && r.x <= rt::kStageWidth + kMargin &&
           r.y <= rt::kStageHeight + kMargin;
  }

  void add(PlannedPicture p, const rt::Rect& box) {
    if (firstLook && !onStage(box, p.toStage)) return;
    const void* what = p.text ? static_cast<const void*>(p.text) : static_cast<const void*>(&library.art(p.art));
    if (seen.emplace(what, p.toStage.a, p.toStage.b, p.toStage.c, p.toStage.d).second) out.push_back(p);
  }

  void symbol(const rt::Symbol& s, const rt::Affine& at, int onlyFrame, int depth) {
    if (depth > kMaxDepth) return;
    for (size_t f = 0; f < s.art.size(); ++f) {
      if (onlyFrame > 0 && static_cast<int>(f) + 1 != onlyFrame) continue;
      for (rt::ArtId id : s.art[f])
        if (id >= 0 && static_cast<size_t>(id) < library.allArt().size()) add({id, nullptr, at}, library.art(id).box);
    }
    for (const rt::ChildSpec& c : s.children) {
      if (onlyFrame > 0 && !c.spans(onlyFrame)) continue;
      if (firstLook && (!c.visible || c.alpha <= 0)) continue;
      // A child where it is placed, and on each of its motion keyframes that moves or scales it.
      std::vector<rt::Affine> places{rt::Affine::fromPlacement(c.x, c.y, c.scaleX, c.scaleY, c.rotation)};
      for (const rt::Keyframe& k : c.motion)
        places.push_back(rt::Affine::fromPlacement(k.x.value_or(c.x), k.y.value_or(c.y), k.scaleX.value_or(c.scaleX),
                                                   k.scaleY.value_or(c.scaleY), k.rotation.value_or(c.rotation)));
      for (const rt::Affine& local : places) {
        const rt::Affine m = at * local;
        if (c.textField) {
          if (!c.textField->text.empty())
            add({-1, &*c.textField, m},
                rt::Rect{c.textField->box.x, c.textField->box.y, c.textField->box.w, c.textField->box.h});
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
  Walk walk{library, firstLook, {}, {}};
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
