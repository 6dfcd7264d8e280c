// Flattens the visible tree into draw commands, back to front.
#include "runtime/render_list.h"

#include "runtime/display_object.h"

namespace rt {

namespace {
// The list is rebuilt in place every frame: slots are reused so that a frame does not allocate.
struct Writer {
  std::vector<DrawCommand>& out;
  size_t used = 0;
  DrawCommand& next(DrawCommand::Kind kind) {
    if (used == out.size()) out.emplace_back();
    DrawCommand& cmd = out[used++];
    if (cmd.kind == DrawCommand::Kind::Text && kind == DrawCommand::Kind::Art) {
      cmd.text.clear();
      cmd.style = {};
    }
    cmd.kind = kind;
    return cmd;
  }
};

void collect(const DisplayObject& o, const Affine& parent, double parentAlpha, const SymbolLibrary& library,
             Writer& out) {
  if (!o.visible || o.alpha <= 0) return;
  const Affine m = parent * o.localTransform();
  const double alpha = parentAlpha * o.alpha;
  auto& self = const_cast<DisplayObject&>(o);  // asClip/asTextField only look
  if (const Clip* clip = self.asClip()) {
    for (ArtId id : clip->currentArt()) {
      const ArtSpec& art = library.art(id);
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

void RenderList::build(const DisplayObject& stage, const SymbolLibrary& library) {
  Writer out{commands};
  if (stage.visible && stage.alpha > 0)
    for (const auto& c : stage.children()) collect(*c, stage.localTransform(), stage.alpha, library, out);
  commands.resize(out.used);
}

}  // namespace rt
