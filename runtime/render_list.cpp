// Flattens the visible tree into draw commands, back to front.
#include "runtime/render_list.h"

#include "runtime/display_object.h"
#include "runtime/symbol.h"

namespace rt {

namespace {
// The list is rebuilt in place every frame: slots are reused so that a frame does not allocate.
struct Writer {
  std::vector<DrawCommand>& out;
  size_t used = 0;
  // The slot still holds an earlier frame's values, so the caller must set every field its kind
  // uses. The reference is good only until the following call, which may grow the vector.
  DrawCommand& next(DrawCommand::Kind kind) {
    if (used == out.size()) out.emplace_back();
    DrawCommand& cmd = out[used++];
    // Commands are compared field by field. Text left over in a reused slot would make an
    // unchanged piece of art count as changed.
    if (cmd.kind == DrawCommand::Kind::Text && kind == DrawCommand::Kind::Art) {
      cmd.text.clear();
      cmd.style = {};
    }
    cmd.kind = kind;
    return cmd;
  }
};

// Own art goes out before the children, in child order, so children are painted over their parent.
// An invisible or fully transparent object takes its whole subtree with it.
void collect(const DisplayObject& o, const Affine& parent, double parentAlpha, const SymbolLibrary& library,
             Writer& out) {
  if (!o.visible || o.alpha <= 0) return;
  const Affine m = parent * o.localTransform();
  const double alpha = parentAlpha * o.alpha;
  auto& self = const_cast<DisplayObject&>(o);  // asClip/asTextField only look
  if (const Clip* clip = self.asClip()) {
    for (ArtId id : clip->currentArt()) {
      const ArtSpec& art = library.art(id);
      // Only this piece is dropped; the clip's other art and its children are still collected.
      if (art.opacity <= 0) continue;
      DrawCommand& cmd = out.next(DrawCommand::Kind::Art);
      cmd.art = id;
      cmd.box = art.box;
      cmd.transform = m;
      cmd.alpha = alpha * art.opacity;
      cmd.glow = o.glow;
    }
  } else if (const TextField* text = self.asTextField()) {
    if (!text->text().empty()) {
      DrawCommand& cmd = out.next(DrawCommand::Kind::Text);
      // Clears the id that an Art command may have left in this slot.
      cmd.art = -1;
      cmd.box = text->style.box;
      cmd.transform = m;
      cmd.alpha = alpha;
      cmd.glow = o.glow;
      cmd.text = text->text();
      cmd.style = text->style;
    }
  }
  for (const auto& c : o.children()) collect(*c, m, alpha, library, out);
}
}  // namespace

Rect paintArea(const DrawCommand& c, const SymbolLibrary& library) {
  // Art from the library can be text as well. The range check comes first so that a bad id never
  // reaches library.art here.
  const bool text = c.kind == DrawCommand::Kind::Text ||
                    (c.art >= 0 && static_cast<size_t>(c.art) < library.allArt().size() &&
                     library.art(c.art).kind == ArtSpec::Kind::Text);
  const Rect box = c.kind == DrawCommand::Kind::Text && c.box.empty() ? c.style.box : c.box;
  const Rect r = c.transform.mapRect(box);
  double margin = 4;
  // With the default blur of 8 the margin is 4 + 2 * 8 = 20 units on each side.
  if (c.glow) margin += 2 * c.glow->blur;
  if (text) {
    const double size = c.kind == DrawCommand::Kind::Text ? c.style.fontSize : library.art(c.art).fontSize;
    margin += size;
    return {-1e6, r.y - margin, 2e6, r.h + 2 * margin};
  }
  return {r.x - margin, r.y - margin, r.w + 2 * margin, r.h + 2 * margin};
}

// Trims the commands both lists share at the front and at the back, then unites the paint areas of
// what is left between.
std::optional<Rect> changedArea(const RenderList& before, const RenderList& after, const SymbolLibrary& library) {
  const auto& a = before.commands;
  const auto& b = after.commands;
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  if (head == a.size() && head == b.size()) return std::nullopt;
  // The tail may not reach into the head. For [A] against [A, A] the head is 1 and the tail stays
  // 0, so the second A is still reported.
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  Rect area;
  auto add = [&](const DrawCommand& c) {
    const Rect r = paintArea(c, library);
    area = area.empty() ? r : area.united(r);
  };
  if (a.size() == b.size()) {
    // The same number of commands: most frames change a few in place (a text, a moved piece).
    for (size_t i = head; i < a.size() - tail; ++i)
      if (!(a[i] == b[i])) {
        add(a[i]);
        add(b[i]);
      }
  } else {
    // With differing counts, positions no longer pair up, so the whole middle of both lists
    // counts. Going from [A, B, C] to [A, X, B, C], head 1 and tail 2 leave just X.
    for (size_t i = head; i < a.size() - tail; ++i) add(a[i]);
    for (size_t i = head; i < b.size() - tail; ++i) add(b[i]);
  }
  return area;
}

void RenderList::build(const DisplayObject& stage, const SymbolLibrary& library) {
  Writer out{commands};
  if (stage.visible && stage.alpha > 0)
    for (const auto& c : stage.children()) collect(*c, stage.localTransform(), stage.alpha, library, out);
  // Cuts off commands left from a longer earlier frame; it must follow the walk, which does the
  // counting.
  commands.resize(out.used);
}

}  // namespace rt
