// Symbols: the library of reusable clips that scene data defines, and the art they draw.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/geometry.h"

namespace rt {

class Clip;
class Runtime;

enum class TextAlign { Left, Center, Right };

// One piece of art drawn by a clip on some of its frames. Everything but Text is turned into SVG
// by the frontend and rasterised at the window's real scale.
struct ArtSpec {
  enum class Kind { Svg, Icon, Rect, Ellipse, Text };
  Kind kind = Kind::Rect;
  Rect box;                       // where it is drawn, in the clip's local units
  std::string file;               // Svg: path relative to the scenes folder
  std::string icon;               // Icon: name in the icon set ("wooden-door")
  Color fill{255, 255, 255, 255}; // Rect, Ellipse and Icon colour; Text colour
  std::optional<Color> gradientTo;// Rect, Ellipse: fill runs from `fill` to this colour
  bool gradientHorizontal = false;// default: top to bottom
  std::optional<Color> stroke;
  double strokeWidth = 0;
  double radius = 0;              // Rect: corner radius
  double opacity = 1;             // multiplies the object's alpha for this piece only
  std::string text;               // Text: static text
  double fontSize = 18;           // Text
  TextAlign align = TextAlign::Left;
  bool bold = false;
  bool wrap = true;
  std::string key;                // unique identity of this art, made by the loader: the frontend's cache key
};
using ArtId = int;  // index into SymbolLibrary::art()

// Motion keyframe of an art-only child: values between keyframes are interpolated linearly by frame.
struct Keyframe {
  int frame = 1;
  std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
};

struct TextFieldSpec {
  std::string text;
  Rect box;
  double fontSize = 18;
  Color color{255, 255, 255, 255};
  TextAlign align = TextAlign::Left;
  bool bold = false;
  bool wrap = true;
  bool operator==(const TextFieldSpec&) const = default;
};

// A child placed in a symbol on the frames first..last (inclusive, 1-based).
struct ChildSpec {
  std::string name;                     // may be empty for art-only children
  std::string symbol;                   // symbol to instantiate; empty when textField is set
  std::optional<TextFieldSpec> textField;
  int firstFrame = 1, lastFrame = 1;
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  bool visible = true;
  bool mouseEnabled = true;
  std::vector<Keyframe> motion;         // sorted by frame
  bool spans(int frame) const { return frame >= firstFrame && frame <= lastFrame; }
};

struct Symbol {
  std::string name;
  std::string file;                         // scene file it came from, for messages
  int frames = 1;
  std::map<std::string, int> labels;        // label -> frame
  std::string behaviour;                    // behaviour class name, empty for a plain clip
  bool autoplay = true;                     // a clip of more than one frame plays on creation unless false
  std::optional<Rect> hitShape;             // local hit shape; default: bounds of art and children
  std::vector<ChildSpec> children;
  std::vector<std::vector<ArtId>> art;      // art[f-1]: art drawn on frame f, bottom first
  std::string labelOf(int frame) const;     // label of exactly that frame, "" if none
  int frameOf(const std::string& label) const;  // 0 if unknown
};

// Creates the C++ class of a behaviour for each instance of a symbol that names it. Its constructor
// attaches the frame scripts. `requiredChildren` are checked against every such symbol at load.
struct Behaviour {
  std::function<std::shared_ptr<Clip>(Runtime&, const Symbol&)> create;
  std::vector<std::string> requiredChildren;  // dotted paths allowed ("dor.d1")
  // Required children whose symbol must name a behaviour of its own: without it the child is built
  // as a plain clip and what it runs never happens (an intro that never hands over). {path, name}.
  std::vector<std::pair<std::string, std::string>> childBehaviours = {};
};

class BehaviourRegistry {
 public:
  void add(const std::string& name, Behaviour behaviour);
  const Behaviour* find(const std::string& name) const;
  const std::map<std::string, Behaviour>& all() const { return behaviours_; }

 private:
  std::map<std::string, Behaviour> behaviours_;
};

class SymbolLibrary {
 public:
  const Symbol* find(const std::string& name) const;
  Symbol& add(Symbol symbol);               // replaces a symbol of the same name
  ArtId addArt(ArtSpec art);
  const ArtSpec& art(ArtId id) const { return art_.at(static_cast<size_t>(id)); }
  const std::vector<ArtSpec>& allArt() const { return art_; }
  const std::map<std::string, Symbol>& symbols() const { return symbols_; }

 private:
  std::map<std::string, Symbol> symbols_;
  std::vector<ArtSpec> art_;
};

}  // namespace rt
