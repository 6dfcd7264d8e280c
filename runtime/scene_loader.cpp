// The scene loader: scene files (JSON with comments) into the symbol library.
//
// Implemented:
//  - every *.json below the scenes folder, in path order, into one library;
//  - symbols with frames, labels, behaviour, autoplay, hit shape, per-frame art and children;
//  - art pieces: svg files (relative to the scenes folder), icons, rects and ellipses with
//    gradient, stroke and radius, static text; each with a unique cache key;
//  - children: a symbol, inline art (a generated symbol "<symbol>/<child>") or a text field, with
//    placement, span and motion keyframes;
//  - the checks over the whole library: unknown symbols, symbols that contain themselves, and the
//    children each behaviour class needs.
// A fault throws SceneError with one line naming the file, the symbol and the child; a field of
// the wrong type or with an unknown name is a fault too, so a typo never goes unnoticed.
#include "runtime/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace rt {
namespace {

using nlohmann::json;

// Where a fault lies: the file, then the symbol and the child when known.
struct Where {
  std::string file;
  std::string symbol;
  std::string child;  // "'knob'" or "#3" for an unnamed one
  std::string text() const {
    std::string s = file;
    if (!symbol.empty()) s += ": symbol '" + symbol + "'";
    if (!child.empty()) s += ": child " + child;
    return s;
  }
  [[noreturn]] void fail(const std::string& what) const { throw SceneError(text() + ": " + what); }
};

std::string childLabel(const std::string& name, size_t index) {
  // Built by appending: g++ 12 gives a false -Wrestrict for `"#" + std::to_string(...)` here.
  std::string label;
  if (name.empty()) return label.append(1, '#').append(std::to_string(index + 1));
  return label.append(1, '\'').append(name).append(1, '\'');
}

const char* typeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    case json::value_t::binary: return "binary data";
    default: return "a number";
  }
}

// A whole number of the JSON text as an int: one beyond 32 bits is refused, never wrapped.
int wholeNumber(const json& v, const Where& where, const std::string& what) {
  constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
      where.fail(what + ": " + v.dump() + " is beyond the whole numbers the game counts with");
  } else if (v.get<std::int64_t>() < lo || v.get<std::int64_t>() > hi) {
    where.fail(what + ": " + v.dump() + " is beyond the whole numbers the game counts with");
  }
  return static_cast<int>(v.get<std::int64_t>());
}

// A name no longer than kMaxNameBytes.
void checkName(const std::string& name, const Where& where, const char* what) {
  if (name.size() > kMaxNameBytes)
    where.fail(std::string(what) + " is " + std::to_string(name.size()) + " bytes long, more than " +
               std::to_string(kMaxNameBytes));
}

// Typed reads of one object's fields, refusing unknown field names and values of the wrong type.
class Fields {
 public:
  Fields(const json& object, const Where& where, const char* what, std::initializer_list<std::string_view> allowed)
      : o_(object), where_(where) {
    if (!o_.is_object()) where_.fail(std::string(what) + " must be an object, not " + typeName(o_));
    for (auto it = o_.begin(); it != o_.end(); ++it)
      if (std::find(allowed.begin(), allowed.end(), std::string_view(it.key())) == allowed.end())
        where_.fail("unknown field '" + it.key() + "' in " + what);
  }
  bool has(const char* key) const { return o_.contains(key); }
  const json& raw(const char* key) const { return o_.at(key); }

  [[noreturn]] void wrongType(const char* key, const char* wanted) const {
    where_.fail("field '" + std::string(key) + "' must be " + wanted + ", not " + typeName(o_.at(key)));
  }
  double number(const char* key, double fallback) const {
    if (!has(key)) return fallback;
    const json& v = o_.at(key);
    if (!v.is_number()) wrongType(key, "a number");
    return v.get<double>();
  }
  int integer(const char* key, int fallback) const {
    if (!has(key)) return fallback;
    const json& v = o_.at(key);
    if (!v.is_number_integer()) wrongType(key, "a whole number");
    return wholeNumber(v, where_, "field '" + std::string(key) + "'");
  }
  bool boolean(const char* key, bool fallback) const {
    if (!has(key)) return fallback;
    const json& v = o_.at(key);
    if (!v.is_boolean()) wrongType(key, "true or false");
    return v.get<bool>();
  }
  std::string text(const char* key, const std::string& fallback = {}) const {
    if (!has(key)) return fallback;
    const json& v = o_.at(key);
    if (!v.is_string()) wrongType(key, "a string");
    return v.get<std::string>();
  }
  // A text no longer than `limit` bytes.
  std::string text(const char* key, size_t limit, const char* what) const {
    std::string t = text(key);
    if (t.size() > limit)
      where_.fail(std::string(what) + " is " + std::to_string(t.size()) + " bytes long, more than " +
                  std::to_string(limit));
    return t;
  }
  Color color(const char* key, Color fallback) const {
    if (!has(key)) return fallback;
    std::string hex = text(key);
    bool ok = false;
    Color c = Color::fromHex(hex, &ok);
    if (!ok) where_.fail("field '" + std::string(key) + "': bad colour '" + hex + "' (use #rrggbb or #rrggbbaa)");
    return c;
  }
  Rect rect(const char* key) const {
    const json& v = o_.at(key);
    if (!v.is_array() || v.size() != 4 || !std::all_of(v.begin(), v.end(), [](const json& n) { return n.is_number(); }))
      wrongType(key, "a list of four numbers [x, y, w, h]");
    const Rect r{v[0].get<double>(), v[1].get<double>(), v[2].get<double>(), v[3].get<double>()};
    auto shown = [](double n) {
      std::ostringstream s;
      s << n;
      return s.str();
    };
    if (!(std::fabs(r.w) <= kMaxBoxSide && std::fabs(r.h) <= kMaxBoxSide))
      where_.fail("field '" + std::string(key) + "': a box of " + shown(r.w) + " x " + shown(r.h) +
                  " is larger than the " + shown(kMaxBoxSide) + " x " + shown(kMaxBoxSide) + " a box may be");
    if (!(std::fabs(r.x) <= kMaxBoxPlace && std::fabs(r.y) <= kMaxBoxPlace))
      where_.fail("field '" + std::string(key) + "': a box at (" + shown(r.x) + ", " + shown(r.y) +
                  ") stands further than " + shown(kMaxBoxPlace) + " from its origin");
    return r;
  }
  // A span [first, last] of frames, checked against `frames`.
  std::pair<int, int> span(const char* key, int frames, const char* whose) const {
    if (!has(key)) return {1, frames};
    const json& v = o_.at(key);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
      wrongType(key, "a list of two whole numbers [first, last]");
    int first = wholeNumber(v[0], where_, "a span's first frame"), last = wholeNumber(v[1], where_, "a span's last frame");
    if (first > last)
      where_.fail("span " + std::to_string(first) + ".." + std::to_string(last) + " runs backwards");
    if (first < 1 || last > frames)
      where_.fail("span " + std::to_string(first) + ".." + std::to_string(last) + " is outside " + whose + " " +
                  std::to_string(frames) + (frames == 1 ? " frame" : " frames"));
    return {first, last};
  }
  TextAlign align(const char* key) const {
    std::string a = text(key, "left");
    if (a == "left") return TextAlign::Left;
    if (a == "center" || a == "centre") return TextAlign::Center;
    if (a == "right") return TextAlign::Right;
    where_.fail("field '" + std::string(key) + "': unknown alignment '" + a + "' (left, center or right)");
  }

 private:
  const json& o_;
  const Where& where_;
};

// Turns a parser's byte offset into a line and column.
std::string position(const std::string& text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') { ++line; col = 1; } else { ++col; }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// The parser keeps the last of two equal keys in an object; a label or a symbol given twice must
// be refused instead, so the keys of each object are watched while parsing.
struct DuplicateKey {
  std::vector<std::string> path;  // keys (and "[i]" list indices) down to the object holding it
  std::string key;
};

// Builds the document from the parser's events, in one pass (so loading stays linear in the size
// of the file): refuses a key given twice in one object and nesting deeper than kMaxSceneNesting.
class SceneBuilder {
 public:
  explicit SceneBuilder(json& root) : root_(root) {}

  bool null() { return put(json(nullptr)); }
  bool boolean(bool b) { return put(json(b)); }
  bool number_integer(json::number_integer_t n) { return put(json(n)); }
  bool number_unsigned(json::number_unsigned_t n) { return put(json(n)); }
  bool number_float(json::number_float_t n, const json::string_t&) { return put(json(n)); }
  bool string(json::string_t& text) { return put(json(std::move(text))); }
  bool binary(json::binary_t&) { return put(json()); }  // JSON text holds none
  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(json::string_t& k) {
    Level& top = levels_.back();
    if (top.value->contains(k)) throw DuplicateKey{path(), k};
    top.key = std::move(k);
    return true;
  }
  bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) {
    errorByte_ = byte;
    error_ = e.what();
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  size_t errorByte() const { return errorByte_; }
  const std::string& error() const { return error_; }
  const std::string& deepSymbol() const { return deepSymbol_; }

 private:
  struct Level { json* value; bool isList; std::string key; };

  json* place(json value) {
    if (levels_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Level& top = levels_.back();
    if (top.isList) {
      top.value->push_back(std::move(value));
      return &top.value->back();
    }
    json& slot = (*top.value)[top.key];
    slot = std::move(value);
    return &slot;
  }
  bool put(json value) {
    place(std::move(value));
    return true;
  }
  bool open(json container) {
    if (levels_.size() >= static_cast<size_t>(kMaxSceneNesting)) {
      tooDeep_ = true;
      if (auto p = path(); p.size() >= 2 && p[0] == "symbols") deepSymbol_ = p[1];
      return false;
    }
    const bool isList = container.is_array();
    // Only the last element of a list is ever open, so the pointers on the stack stay good.
    levels_.push_back({place(std::move(container)), isList, {}});
    return true;
  }
  bool close() {
    levels_.pop_back();
    return true;
  }
  // Names of the open levels below the document: a key, or "[i]" for a list's element.
  std::vector<std::string> path() const {
    std::vector<std::string> out;
    for (size_t i = 1; i < levels_.size(); ++i) {
      const Level& parent = levels_[i - 1];
      out.push_back(parent.isList ? "[" + std::to_string(parent.value->size() - 1) + "]" : parent.key);
    }
    return out;
  }

  json& root_;
  std::vector<Level> levels_;
  bool tooDeep_ = false;
  std::string deepSymbol_;
  size_t errorByte_ = 0;
  std::string error_;
};

// The library's messages open with "[json.exception.<kind>] " and, for syntax errors, a position
// of its own: both go, the position is given as the line and column.
std::string parserMessage(std::string what) {
  if (what.rfind("[json.exception.", 0) == 0) {
    if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
  }
  if (what.rfind("parse error", 0) == 0) {
    if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
  }
  return what;
}

json parseWatchingKeys(const std::string& text, const std::string& file) {
  json doc;
  SceneBuilder builder(doc);
  try {
    if (json::sax_parse(text, &builder, json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true))
      return doc;
  } catch (const DuplicateKey& d) {
    Where where{file, {}, {}};
    const auto& p = d.path;
    if (p.size() >= 2 && p[0] == "symbols") where.symbol = p[1];
    if (p.size() == 1 && p[0] == "symbols") where.fail("symbol '" + d.key + "' is given twice");
    if (p.size() == 3 && p[2] == "labels") where.fail("label '" + d.key + "' is given twice");
    // The child's name is not read yet: it is named by its place in the list.
    if (p.size() >= 4 && p[2] == "children" && p[3].size() > 2 && p[3].front() == '[')
      where.child = "#" + std::to_string(std::stoul(p[3].substr(1)) + 1);
    where.fail("field '" + d.key + "' is given twice");
  }
  if (builder.tooDeep())
    Where{file, builder.deepSymbol(), {}}.fail("lists and objects nest deeper than " + std::to_string(kMaxSceneNesting));
  const size_t byte = builder.errorByte();
  throw SceneError(file + ": bad JSON at " + position(text, byte == 0 ? 0 : byte - 1) + ": " +
                   parserMessage(builder.error()));
}

std::string readFile(const FileSource& files, const std::filesystem::path& path, const std::string& name) {
  std::optional<std::string> text = files.read(path);
  if (!text) throw SceneError(name + ": cannot be read");
  return std::move(*text);
}

// Reads one file's symbols into the library.
class FileReader {
 public:
  // `files` is what the svg files are looked up in, below `root`; none (with no root): unchecked.
  FileReader(SymbolLibrary& library, std::string file, const FileSource* files, std::filesystem::path root)
      : library_(library), file_(std::move(file)), files_(files), root_(std::move(root)) {}

  void read(const std::string& text) {
    json doc = parseWatchingKeys(text, file_);
    Where where{file_, {}, {}};
    Fields top(doc, where, "the file", {"symbols"});
    if (!top.has("symbols")) return;
    const json& symbols = top.raw("symbols");
    if (!symbols.is_object()) top.wrongType("symbols", "an object");
    for (auto it = symbols.begin(); it != symbols.end(); ++it) readSymbol(it.key(), it.value());
  }

 private:
  void addSymbol(Symbol symbol, const Where& where) {
    if (const Symbol* old = library_.find(symbol.name))
      where.fail("symbol '" + symbol.name + "' is already defined in " + old->file);
    library_.add(std::move(symbol));
  }

  void readSymbol(const std::string& name, const json& v) {
    Where where{file_, name.size() > kMaxNameBytes ? name.substr(0, 32) + "..." : name, {}};
    checkName(name, where, "the symbol's name");
    Fields f(v, where, "a symbol", {"frames", "labels", "behaviour", "autoplay", "hit", "art", "children"});
    Symbol s;
    s.name = name;
    s.file = file_;
    s.frames = f.integer("frames", 1);
    if (s.frames < 1) where.fail("frames must be 1 or more, not " + std::to_string(s.frames));
    if (s.frames > kMaxFrames)
      where.fail("frames must be at most " + std::to_string(kMaxFrames) + ", not " + std::to_string(s.frames));
    s.behaviour = f.text("behaviour", kMaxNameBytes, "the behaviour's name");
    s.autoplay = f.boolean("autoplay", true);
    if (f.has("hit")) s.hitShape = f.rect("hit");
    if (f.has("labels")) readLabels(s, f.raw("labels"), where);
    s.art.assign(static_cast<size_t>(s.frames), {});
    if (f.has("art")) readArt(s, f.raw("art"), where);
    if (f.has("children")) {
      const json& list = f.raw("children");
      if (!list.is_array()) f.wrongType("children", "a list");
      for (size_t i = 0; i < list.size(); ++i) readChild(s, list[i], i);
    }
    addSymbol(std::move(s), where);
  }

  void readLabels(Symbol& s, const json& labels, const Where& where) {
    if (!labels.is_object()) where.fail("field 'labels' must be an object, not " + std::string(typeName(labels)));
    std::map<int, std::string> byFrame;
    for (auto it = labels.begin(); it != labels.end(); ++it) {
      const std::string& label = it.key();
      checkName(label, where, "a label");
      if (!it.value().is_number_integer())
        where.fail("label '" + label + "' must name a frame number, not " + typeName(it.value()));
      int frame = wholeNumber(it.value(), where, "label '" + label + "'");
      if (frame < 1 || frame > s.frames)
        where.fail("label '" + label + "' names frame " + std::to_string(frame) + ", outside the symbol's " +
                   std::to_string(s.frames) + (s.frames == 1 ? " frame" : " frames"));
      // A frame shows one label: two on one frame would make the current label ambiguous.
      if (auto [at, fresh] = byFrame.emplace(frame, label); !fresh)
        where.fail("labels '" + at->second + "' and '" + label + "' both name frame " + std::to_string(frame));
      s.labels[label] = frame;
    }
  }

  void readArt(Symbol& s, const json& list, const Where& where) {
    if (!list.is_array()) where.fail("field 'art' must be a list, not " + std::string(typeName(list)));
    for (size_t i = 0; i < list.size(); ++i) {
      Where pieceWhere = where;
      std::string piece = "art piece " + std::to_string(i + 1);
      Fields f(list[i], pieceWhere, piece.c_str(),
               {"rect", "ellipse", "icon", "svg", "text", "box", "fill", "to", "horizontal", "stroke",
                "strokeWidth", "radius", "opacity", "frames", "size", "align", "bold", "wrap"});
      ArtSpec a;
      int kinds = 0;
      if (f.has("rect")) { a.kind = ArtSpec::Kind::Rect; a.box = f.rect("rect"); ++kinds; }
      if (f.has("ellipse")) { a.kind = ArtSpec::Kind::Ellipse; a.box = f.rect("ellipse"); ++kinds; }
      if (f.has("icon")) { a.kind = ArtSpec::Kind::Icon; a.icon = f.text("icon", kMaxNameBytes, "the icon's name"); ++kinds; }
      if (f.has("svg")) { a.kind = ArtSpec::Kind::Svg; a.file = f.text("svg", kMaxPathBytes, "the svg's path"); ++kinds; }
      if (f.has("text")) { a.kind = ArtSpec::Kind::Text; a.text = f.text("text", kMaxTextBytes, piece.c_str()); ++kinds; }
      if (kinds != 1)
        where.fail(piece + " must be exactly one of rect, ellipse, icon, svg or text");
      bool boxed = a.kind == ArtSpec::Kind::Icon || a.kind == ArtSpec::Kind::Svg || a.kind == ArtSpec::Kind::Text;
      if (boxed) {
        if (!f.has("box")) where.fail(piece + " needs a 'box' [x, y, w, h]");
        a.box = f.rect("box");
      } else if (f.has("box")) {
        where.fail(piece + ": a rect or ellipse gives its box itself, not in 'box'");
      }
      if (a.kind == ArtSpec::Kind::Icon && a.icon.empty()) where.fail(piece + ": the icon has no name");
      if (a.kind == ArtSpec::Kind::Svg) checkSvg(a.file, where);
      a.fill = f.color("fill", a.fill);
      if (f.has("to")) a.gradientTo = f.color("to", {});
      a.gradientHorizontal = f.boolean("horizontal", false);
      if (f.has("stroke")) a.stroke = f.color("stroke", {});
      a.strokeWidth = f.number("strokeWidth", a.stroke ? 1 : 0);
      a.radius = f.number("radius", 0);
      a.opacity = f.number("opacity", 1);
      a.fontSize = f.number("size", a.fontSize);
      a.align = f.align("align");
      a.bold = f.boolean("bold", false);
      a.wrap = f.boolean("wrap", true);
      auto [first, last] = f.span("frames", s.frames, "the symbol's");
      a.key = file_ + "#" + s.name + "#" + std::to_string(i + 1);
      ArtId id = library_.addArt(std::move(a));
      for (int fr = first; fr <= last; ++fr) s.art[static_cast<size_t>(fr - 1)].push_back(id);
    }
  }

  void checkSvg(const std::string& file, const Where& where) {
    namespace fs = std::filesystem;
    fs::path p(file);
    // Below the scenes folder and nowhere else: no way up out of it.
    const bool up = std::any_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
    if (file.empty() || p.is_absolute() || p.has_root_name() || up)
      where.fail("svg '" + file + "' must be a path within the scenes folder");
    if (!files_ || root_.empty()) return;
    if (!files_->look(root_ / p).exists) where.fail("svg file '" + file + "' is missing");
    // Nor out of it through a link (art/x.svg -> /etc/passwd, or a folder link rootlink -> /):
    // the real path, every link followed, must still lie within the real scenes folder.
    std::string error;
    const fs::path real = files_->realPath(root_ / p, &error);
    if (real.empty()) where.fail("svg file '" + file + "' cannot be read: " + error);
    if (realRoot_.empty()) realRoot_ = files_->realPath(root_);
    auto r = real.begin();
    bool within = !realRoot_.empty();
    for (auto f = realRoot_.begin(); within && f != realRoot_.end(); ++f, ++r) within = r != real.end() && *f == *r;
    if (!within || r == real.end())
      where.fail("svg '" + file + "' lies outside the scenes folder, through a link to " + real.string());
    if (!files_->look(real).regular) where.fail("svg file '" + file + "' is not a regular file");
  }

  void readChild(Symbol& s, const json& v, size_t index) {
    Where where{file_, s.name, "#" + std::to_string(index + 1)};
    if (v.is_object() && v.contains("name") && v["name"].is_string() && v["name"].get_ref<const std::string&>().size() <= kMaxNameBytes)
      where.child = childLabel(v["name"].get<std::string>(), index);
    Fields f(v, where, "a child",
             {"name", "symbol", "art", "hit", "textfield", "x", "y", "scale", "scaleX", "scaleY", "rotation",
              "alpha", "visible", "mouseEnabled", "frames", "motion"});
    ChildSpec c;
    c.name = f.text("name", kMaxNameBytes, "the child's name");
    int sources = f.has("symbol") + f.has("art") + f.has("textfield");
    if (sources != 1) where.fail("a child needs exactly one of 'symbol', 'art' or 'textfield'");
    if (f.has("hit") && !f.has("art")) where.fail("'hit' on a child is for inline art; give it to the symbol");
    if (f.has("symbol")) {
      c.symbol = f.text("symbol", kMaxNameBytes, "the symbol's name");
      if (c.symbol.empty()) where.fail("the symbol's name is empty");
    } else if (f.has("art")) {
      Symbol inl;
      inl.name = s.name + "/" + (c.name.empty() ? std::to_string(index + 1) : c.name);
      inl.file = file_;
      inl.art.assign(1, {});
      if (f.has("hit")) inl.hitShape = f.rect("hit");
      readArt(inl, f.raw("art"), where);
      c.symbol = inl.name;
      addSymbol(std::move(inl), where);
    } else {
      c.textField = readTextField(f.raw("textfield"), where);
    }
    c.x = f.number("x", 0);
    c.y = f.number("y", 0);
    c.scaleX = c.scaleY = f.number("scale", 1);
    c.scaleX = f.number("scaleX", c.scaleX);
    c.scaleY = f.number("scaleY", c.scaleY);
    c.rotation = f.number("rotation", 0);
    c.alpha = f.number("alpha", 1);
    c.visible = f.boolean("visible", true);
    c.mouseEnabled = f.boolean("mouseEnabled", true);
    std::tie(c.firstFrame, c.lastFrame) = f.span("frames", s.frames, "the symbol's");
    if (f.has("motion")) c.motion = readMotion(f.raw("motion"), s.frames, where);
    s.children.push_back(std::move(c));
  }

  TextFieldSpec readTextField(const json& v, const Where& where) {
    Fields f(v, where, "a textfield", {"text", "box", "size", "fill", "align", "bold", "wrap"});
    TextFieldSpec t;
    t.text = f.text("text", kMaxTextBytes, "the textfield's text");
    if (!f.has("box")) where.fail("a textfield needs a 'box' [x, y, w, h]");
    t.box = f.rect("box");
    t.fontSize = f.number("size", t.fontSize);
    t.color = f.color("fill", t.color);
    t.align = f.align("align");
    t.bold = f.boolean("bold", false);
    t.wrap = f.boolean("wrap", true);
    return t;
  }

  std::vector<Keyframe> readMotion(const json& list, int frames, const Where& where) {
    if (!list.is_array()) where.fail("field 'motion' must be a list, not " + std::string(typeName(list)));
    std::vector<Keyframe> out;
    for (size_t i = 0; i < list.size(); ++i) {
      std::string what = "motion keyframe " + std::to_string(i + 1);
      Fields f(list[i], where, what.c_str(), {"frame", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha"});
      if (!f.has("frame")) where.fail(what + " needs a 'frame'");
      Keyframe k;
      k.frame = f.integer("frame", 1);
      if (k.frame < 1 || k.frame > frames)
        where.fail(what + ": frame " + std::to_string(k.frame) + " is outside the symbol's " + std::to_string(frames) +
                   (frames == 1 ? " frame" : " frames"));
      auto opt = [&](const char* key) -> std::optional<double> {
        if (!f.has(key)) return std::nullopt;
        return f.number(key, 0);
      };
      k.x = opt("x");
      k.y = opt("y");
      k.scaleX = k.scaleY = opt("scale");
      if (f.has("scaleX")) k.scaleX = opt("scaleX");
      if (f.has("scaleY")) k.scaleY = opt("scaleY");
      k.rotation = opt("rotation");
      k.alpha = opt("alpha");
      out.push_back(k);
    }
    std::stable_sort(out.begin(), out.end(), [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
    for (size_t i = 1; i < out.size(); ++i)
      if (out[i].frame == out[i - 1].frame)
        where.fail("two motion keyframes for frame " + std::to_string(out[i].frame));
    return out;
  }

  SymbolLibrary& library_;
  std::string file_;
  const FileSource* files_;
  std::filesystem::path root_;
  std::filesystem::path realRoot_;  // root_ with every link followed, once an svg asks for it
};

// Does `symbol` hold the dotted `path` for every child along it? Returns "" or what is missing.
std::string missingPart(const SymbolLibrary& library, const Symbol& symbol, std::string_view path) {
  size_t dot = path.find('.');
  std::string_view head = path.substr(0, dot);
  bool found = false;
  for (const ChildSpec& c : symbol.children) {
    if (c.name != head) continue;
    found = true;
    if (dot == std::string_view::npos) continue;
    std::string_view rest = path.substr(dot + 1);
    if (c.symbol.empty())
      return "'" + std::string(head) + "' is a text field, it holds no '" + std::string(rest) + "'";
    const Symbol* inner = library.find(c.symbol);
    if (!inner) continue;  // reported as an unknown symbol
    std::string missing = missingPart(library, *inner, rest);
    if (!missing.empty()) return missing;
  }
  if (!found) return "symbol '" + symbol.name + "' has no child '" + std::string(head) + "'";
  return {};
}

// The symbols placed at the dotted `path` below `symbol` (one per child of that name along it).
std::vector<const Symbol*> symbolsAt(const SymbolLibrary& library, const Symbol& symbol, std::string_view path) {
  const size_t dot = path.find('.');
  const std::string_view head = path.substr(0, dot);
  std::vector<const Symbol*> out;
  for (const ChildSpec& c : symbol.children) {
    if (c.name != head || c.symbol.empty()) continue;
    const Symbol* inner = library.find(c.symbol);
    if (!inner) continue;
    if (dot == std::string_view::npos) {
      out.push_back(inner);
      continue;
    }
    for (const Symbol* deeper : symbolsAt(library, *inner, path.substr(dot + 1))) out.push_back(deeper);
  }
  return out;
}

}  // namespace

void loadSceneText(SymbolLibrary& library, const std::string& text, const std::string& fileName,
                   const FileSource& files, const std::filesystem::path& artFolder) {
  FileReader(library, fileName, &files, artFolder).read(text);
}

void loadSceneText(SymbolLibrary& library, const std::string& text, const std::string& fileName) {
  FileReader(library, fileName, nullptr, {}).read(text);
}

void checkLibrary(const SymbolLibrary& library, const BehaviourRegistry& behaviours) {
  const auto& symbols = library.symbols();
  for (const auto& [name, s] : symbols) {
    for (size_t i = 0; i < s.children.size(); ++i) {
      const ChildSpec& c = s.children[i];
      if (!c.symbol.empty() && !library.find(c.symbol))
        Where{s.file, name, childLabel(c.name, i)}.fail("unknown symbol '" + c.symbol + "'");
    }
    if (!s.behaviour.empty() && !behaviours.find(s.behaviour))
      Where{s.file, name, {}}.fail("unknown behaviour '" + s.behaviour + "'");
  }
  // A symbol that holds itself, directly or deeper, would be built without end; one nested too
  // deep would exhaust the stack when built. Walked with a stack of our own, since the depth comes
  // from the data; `height` is the longest chain of symbols from one down, itself counting as 1.
  enum Mark { Fresh, Open, Done };
  struct Visit { const Symbol* symbol; size_t next; int height; };
  std::map<std::string, std::pair<Mark, int>> marks;  // mark, height once done
  std::vector<Visit> trail;
  auto chain = [&](size_t from, const std::string& last) {
    std::string text;
    const size_t shown = 4;
    for (size_t i = from; i < trail.size(); ++i) {
      if (i - from == shown && trail.size() - i > shown) {
        text += "... > ";
        i = trail.size() - shown;
      }
      text += trail[i].symbol->name + " > ";
    }
    return text + last;
  };
  for (const auto& [rootName, rootSymbol] : symbols) {
    if (marks[rootName].first != Fresh) continue;
    marks[rootName].first = Open;
    trail.push_back({&rootSymbol, 0, 1});
    while (!trail.empty()) {
      Visit& at = trail.back();
      const Symbol& s = *at.symbol;
      if (at.next == s.children.size()) {
        marks[s.name] = {Done, at.height};
        const int height = at.height;
        trail.pop_back();
        if (!trail.empty()) trail.back().height = std::max(trail.back().height, height + 1);
        continue;
      }
      const size_t i = at.next++;
      const ChildSpec& c = s.children[i];
      if (c.symbol.empty()) continue;
      const Symbol& inner = *library.find(c.symbol);
      auto& [mark, height] = marks[inner.name];
      if (mark == Open) {
        auto from = std::find_if(trail.begin(), trail.end(), [&](const Visit& v) { return v.symbol == &inner; });
        Where{s.file, s.name, childLabel(c.name, i)}.fail("symbol '" + inner.name + "' contains itself (" +
                                                          chain(size_t(from - trail.begin()), inner.name) + ")");
      }
      if (mark == Done) at.height = std::max(at.height, height + 1);
      if (static_cast<int>(trail.size()) + (mark == Done ? height : 1) > kMaxSymbolNesting)
        Where{s.file, s.name, childLabel(c.name, i)}.fail("symbols are placed within each other more than " +
                                                          std::to_string(kMaxSymbolNesting) + " deep (" +
                                                          chain(0, inner.name) + ")");
      if (mark == Fresh) {
        mark = Open;
        trail.push_back({&inner, 0, 1});
      }
    }
  }

  for (const auto& [name, s] : symbols) {
    if (s.behaviour.empty()) continue;
    const Behaviour& behaviour = *behaviours.find(s.behaviour);
    for (const std::string& path : behaviour.requiredChildren) {
      std::string missing = missingPart(library, s, path);
      if (!missing.empty())
        Where{s.file, name, "'" + path + "'"}.fail("behaviour '" + s.behaviour + "' needs it, but " + missing);
    }
    for (const auto& [path, wanted] : behaviour.childBehaviours) {
      for (const Symbol* inner : symbolsAt(library, s, path)) {
        if (inner->behaviour == wanted) continue;
        Where{inner->file, inner->name, {}}.fail(
            "placed as '" + path + "' in symbol '" + name + "' (" + s.file + "), it needs the behaviour '" + wanted +
            "', but has " + (inner->behaviour.empty() ? std::string("none") : "'" + inner->behaviour + "'"));
      }
    }
  }
}

SymbolLibrary loadScenes(const FileSource& files, const std::filesystem::path& folder,
                         const BehaviourRegistry& behaviours) {
  namespace fs = std::filesystem;
  fs::path root = folder.lexically_normal();
  if (root.has_filename() == false && root.has_parent_path()) root = root.parent_path();
  if (!files.look(root).folder) throw SceneError(folder.string() + ": the scenes folder is missing");
  // Messages name a file from the scenes folder down: "scenes/rooms/main.json".
  fs::path shown = root.filename();
  // (By the words of the paths, not by following links: a link may loop.)
  auto nameOf = [&](const fs::path& file) { return (shown / file.lexically_relative(root)).generic_string(); };
  // Walked folder by folder, following no folder links (as a recursive walk would not), so that one
  // bad entry is named as what it is.
  std::vector<fs::path> found, folders{root};
  while (!folders.empty()) {
    const fs::path at = std::move(folders.back());
    folders.pop_back();
    std::vector<FolderEntry> entries;
    std::string error;
    const bool listed = files.list(at, entries, &error);
    for (const FolderEntry& entry : entries) {
      const bool json = entry.path.extension() == ".json";
      // A scene file that cannot even be looked at (a link that loops) is a fault, not a file to skip.
      if (!entry.error.empty() && json) throw SceneError(nameOf(entry.path) + ": cannot be read: " + entry.error);
      if (!entry.error.empty()) continue;
      if (entry.folder) {
        if (!entry.link) folders.push_back(entry.path);
      } else if (json && entry.regular) {
        found.push_back(entry.path);
      }
    }
    if (!listed) throw SceneError(nameOf(at) + ": cannot be read: " + error);
  }
  std::sort(found.begin(), found.end());

  SymbolLibrary library;
  for (const fs::path& file : found) {
    std::string name = nameOf(file);
    loadSceneText(library, readFile(files, file, name), name, files, root);
  }
  checkLibrary(library, behaviours);
  return library;
}

}  // namespace rt
