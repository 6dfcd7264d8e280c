// The check of a picture before rasterising: a strict reading of the XML (one root <svg>, tags
// that close in order, quoted attributes given once, entities of XML's own five or numeric ones,
// no DOCTYPE) with the elements the rasteriser draws, the depth, the count of elements and of
// numbers, each number's size and the enlargement of every transform bounded.
#include "platform/svg_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

#include "platform/text_file.h"

namespace platform {

namespace {

// What the rasteriser draws, and the containers and notes around it. The colour picture set
// reuses a shape with <use>, which the rasteriser passes over and the browser draws; either way
// it counts with every other element.
const std::set<std::string_view> kElements = {
    "svg", "g", "defs", "title", "desc", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon",
    "linearGradient", "radialGradient", "stop", "use"};

// Attributes that hold names, not numbers: their digits are not read as numbers.
bool holdsNames(std::string_view attribute) {
  return attribute == "id" || attribute == "class" || attribute == "href" || attribute == "xlink:href" ||
         attribute == "xmlns" || attribute.rfind("xmlns:", 0) == 0 || attribute == "font-family" ||
         attribute == "version" || attribute == "baseProfile";
}

bool nameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; }
bool nameChar(char c) { return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

std::string shown(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

class Reader {
 public:
  Reader(const std::string& text, const SvgLimits& limits) : s_(text), limits_(limits) {}

  std::string problem() {
    try {
      read();
    } catch (const std::string& why) {
      return "line " + std::to_string(line()) + ": " + why;
    }
    return {};
  }

 private:
  struct Open {
    std::string name;
    double zoom;  // the enlargement of everything inside it
  };

  [[noreturn]] void fail(const std::string& why) { throw why; }

  size_t line() const { return static_cast<size_t>(std::count(s_.begin(), s_.begin() + static_cast<long>(std::min(at_, s_.size())), '\n')) + 1; }
  bool starts(std::string_view w) const { return s_.compare(at_, w.size(), w) == 0; }
  bool done() const { return at_ >= s_.size(); }
  void skipSpace() {
    while (!done() && space(s_[at_])) ++at_;
  }
  void skipPast(std::string_view end, const char* what) {
    const size_t found = s_.find(end, at_);
    if (found == std::string::npos) fail(std::string(what) + " is not closed");
    at_ = found + end.size();
  }
  // Comments and processing instructions, where XML allows them between elements.
  bool skipMisc() {
    if (starts("<!--")) {
      at_ += 4;
      skipPast("-->", "a comment");
      return true;
    }
    if (starts("<?")) {
      at_ += 2;
      skipPast("?>", "a processing instruction");
      return true;
    }
    return false;
  }
  std::string name(const char* what) {
    if (done() || !nameStart(s_[at_])) fail(std::string("expected ") + what);
    const size_t from = at_;
    while (!done() && nameChar(s_[at_])) ++at_;
    return s_.substr(from, at_ - from);
  }
  // An entity reference at at_ ('&'): XML's five or a character number.
  void entity() {
    const size_t end = s_.find(';', at_);
    if (end == std::string::npos || end - at_ > 10) fail("a '&' that starts no entity");
    const std::string_view e(s_.data() + at_ + 1, end - at_ - 1);
    const bool known = e == "amp" || e == "lt" || e == "gt" || e == "quot" || e == "apos" ||
                       (e.size() >= 2 && e[0] == '#' &&
                        std::all_of(e.begin() + 1, e.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == 'x'; }));
    if (!known) fail("the entity '&" + std::string(e) + ";', which XML does not define");
    at_ = end + 1;
  }

  void read() {
    if (starts("\xEF\xBB\xBF")) at_ += 3;
    for (;;) {
      skipSpace();
      if (!skipMisc()) break;
    }
    if (starts("<!")) fail("a DOCTYPE or other declaration, which pictures do without");
    if (!starts("<")) fail("expected the <svg> element");
    element(true);
    for (;;) {
      skipSpace();
      if (done()) return;
      if (!skipMisc()) fail("more after the <svg> element has closed");
    }
  }

  // One element and everything inside it, at at_ ('<').
  void element(bool root) {
    ++at_;
    const std::string tag = name("an element's name");
    if (root && tag != "svg") fail("the document is <" + tag + ">, not <svg>");
    if (!kElements.count(tag)) fail("the element <" + tag + ">, which the game's pictures do not use");
    if (++elements_ > limits_.maxElements)
      fail("more than " + std::to_string(limits_.maxElements) + " elements");
    if (static_cast<int>(open_.size()) + 1 > limits_.maxDepth)
      fail("elements nest deeper than " + std::to_string(limits_.maxDepth));
    double zoom = open_.empty() ? 1 : open_.back().zoom;
    double width = 0, height = 0, boxW = 0, boxH = 0;
    bool widthGiven = false, heightGiven = false;
    std::set<std::string> seen;
    for (;;) {
      const size_t before = at_;
      skipSpace();
      if (starts("/>") || starts(">")) break;
      if (at_ == before) fail("expected a space between the attributes of <" + tag + ">");
      const std::string attr = name("an attribute's name");
      if (!seen.insert(attr).second) fail("the attribute '" + attr + "' given twice in <" + tag + ">");
      skipSpace();
      if (!starts("=")) fail("the attribute '" + attr + "' of <" + tag + "> has no value");
      ++at_;
      skipSpace();
      if (done() || (s_[at_] != '"' && s_[at_] != '\'')) fail("the value of '" + attr + "' is not quoted");
      const char quote = s_[at_++];
      const size_t from = at_;
      while (!done() && s_[at_] != quote) {
        if (s_[at_] == '<') fail("a '<' inside the value of '" + attr + "'");
        if (s_[at_] == '&') entity();
        else ++at_;
      }
      if (done()) fail("the value of '" + attr + "' is not closed");
      const std::string value = s_.substr(from, at_ - from);
      ++at_;
      if (holdsNames(attr)) continue;
      std::vector<double> numbers = readNumbers(value, attr, tag);
      if (attr == "transform" || attr == "gradientTransform" || attr == "patternTransform") {
        const double z = transformZoom(value, attr, tag);
        if (attr == "transform") zoom *= z;
        else if (zoom * z > limits_.maxZoom) fail("'" + attr + "' of <" + tag + "> enlarges it more than " + shown(limits_.maxZoom) + " times");
      }
      if (tag == "svg" && (attr == "width" || attr == "height")) {
        // A plain length: a percentage or a unit of the text's size would be measured against a
        // viewport that a picture on its own does not have.
        std::string unit = value;
        std::erase_if(unit, [](char c) { return digit(c) || space(c) || c == '.' || c == '-' || c == '+'; });
        if (numbers.size() != 1 || (!unit.empty() && unit != "px" && unit != "e" && unit != "E"))
          fail("the picture's " + attr + " '" + value + "' is not a number of units");
      }
      if (tag == "svg" && attr == "width" && !numbers.empty()) width = numbers[0], widthGiven = true;
      if (tag == "svg" && attr == "height" && !numbers.empty()) height = numbers[0], heightGiven = true;
      if (tag == "svg" && attr == "viewBox") {
        if (numbers.size() != 4 || !(numbers[2] >= 1 && numbers[3] >= 1))
          fail("a viewBox that is not x y w h with w and h of 1 or more");
        boxW = numbers[2], boxH = numbers[3];
      }
    }
    if (tag == "svg") {
      // The picture's own size, which the rasteriser scales to the size drawn. A picture of no
      // size is refused by the rasteriser, which then loses what it parsed; one of less than a
      // unit would be enlarged past every bound.
      if ((widthGiven && !(width >= 1)) || (heightGiven && !(height >= 1)))
        fail("a picture narrower or lower than 1 unit");
      if (!boxW && !(widthGiven && heightGiven)) fail("the <svg> gives neither a viewBox nor its width and height");
      if (boxW && widthGiven) zoom *= std::max(1.0, width / boxW);
      if (boxH && heightGiven) zoom *= std::max(1.0, height / boxH);
    }
    if (!(zoom <= limits_.maxZoom)) fail("<" + tag + "> is enlarged more than " + shown(limits_.maxZoom) + " times");
    if (starts("/>")) {
      at_ += 2;
      return;
    }
    ++at_;  // '>'
    open_.push_back({tag, zoom});
    for (;;) {
      if (done()) fail("<" + tag + "> is not closed");
      if (starts("</")) {
        at_ += 2;
        const std::string closing = name("the name of a closing tag");
        skipSpace();
        if (!starts(">")) fail("the closing tag </" + closing + "> is not closed");
        ++at_;
        if (closing != tag) fail("</" + closing + "> closes <" + tag + ">");
        open_.pop_back();
        return;
      }
      if (skipMisc()) continue;
      if (starts("<![CDATA[")) {
        at_ += 9;
        skipPast("]]>", "a CDATA section");
        continue;
      }
      if (starts("<!")) fail("a declaration inside <" + tag + ">");
      if (starts("<")) {
        element(false);
        continue;
      }
      if (s_[at_] == '&') entity();
      else ++at_;
    }
  }

  // The numbers of an attribute's value, each checked.
  std::vector<double> readNumbers(const std::string& v, const std::string& attr, const std::string& tag) {
    std::vector<std::string> tokens;
    std::vector<double> out = plainNumbers(v, &tokens);
    for (size_t i = 0; i < out.size(); ++i) {
      if (++numbers_ > limits_.maxNumbers) fail("more than " + std::to_string(limits_.maxNumbers) + " numbers");
      if (!(std::fabs(out[i]) <= limits_.maxMagnitude))
        fail("a number beyond " + shown(limits_.maxMagnitude) + " (" + tokens[i] + ") in '" + attr + "' of <" + tag + ">");
    }
    return out;
  }

  // The numbers of a text as SVG writes them; a '#' and the word after it (a colour, a reference)
  // is not a number.
  static std::vector<double> plainNumbers(const std::string& v, std::vector<std::string>* tokens = nullptr) {
    std::vector<double> out;
    for (size_t i = 0; i < v.size();) {
      const char c = v[i];
      if (c == '#') {
        ++i;
        while (i < v.size() && nameChar(v[i])) ++i;
        continue;
      }
      const bool sign = (c == '-' || c == '+') && i + 1 < v.size() && (digit(v[i + 1]) || v[i + 1] == '.');
      if (!(digit(c) || sign || (c == '.' && i + 1 < v.size() && digit(v[i + 1])))) {
        ++i;
        continue;
      }
      // The token as SVG writes numbers: sign, digits, one point, exponent. Parsed from a copy of
      // just that, so the C library sees no hex floats, no "inf" and no locale's comma.
      size_t j = i + (sign ? 1 : 0);
      while (j < v.size() && digit(v[j])) ++j;
      if (j < v.size() && v[j] == '.') {
        ++j;
        while (j < v.size() && digit(v[j])) ++j;
      }
      if (j < v.size() && (v[j] == 'e' || v[j] == 'E')) {
        size_t k = j + 1;
        if (k < v.size() && (v[k] == '-' || v[k] == '+')) ++k;
        if (k < v.size() && digit(v[k])) {
          j = k;
          while (j < v.size() && digit(v[j])) ++j;
        }
      }
      const std::string token = v.substr(i, j - i);
      out.push_back(std::strtod(token.c_str(), nullptr));
      if (tokens) tokens->push_back(token);
      i = j;
    }
    return out;
  }

  // How much a transform list may enlarge what it holds, at most.
  double transformZoom(const std::string& v, const std::string& attr, const std::string& tag) {
    double zoom = 1;
    size_t i = 0;
    while (i < v.size()) {
      while (i < v.size() && (space(v[i]) || v[i] == ',')) ++i;
      if (i >= v.size()) break;
      size_t j = i;
      while (j < v.size() && std::isalpha(static_cast<unsigned char>(v[j]))) ++j;
      const std::string fn = v.substr(i, j - i);
      while (j < v.size() && space(v[j])) ++j;
      const size_t close = v.find(')', j);
      if (fn.empty() || j >= v.size() || v[j] != '(' || close == std::string::npos)
        fail("'" + attr + "' of <" + tag + "> is not a list of transforms");
      // Its arguments were read as numbers already: each is plain and bounded.
      const std::vector<double> a = plainNumbers(v.substr(j + 1, close - j - 1));
      double z = 1;
      if (fn == "scale" && !a.empty()) z = std::max(std::fabs(a[0]), a.size() > 1 ? std::fabs(a[1]) : 0.0);
      else if (fn == "matrix" && a.size() == 6) z = std::max(std::fabs(a[0]) + std::fabs(a[2]), std::fabs(a[1]) + std::fabs(a[3]));
      else if ((fn == "skewX" || fn == "skewY") && a.size() == 1) z = 1 + std::fabs(std::tan(a[0] * M_PI / 180));
      else if (fn != "translate" && fn != "rotate") fail("'" + attr + "' of <" + tag + "> holds '" + fn + "', not a transform");
      zoom *= std::max(1.0, z);
      i = close + 1;
    }
    return zoom;
  }

  const std::string& s_;
  const SvgLimits& limits_;
  size_t at_ = 0;
  int elements_ = 0;
  int numbers_ = 0;
  std::vector<Open> open_;
};

}  // namespace

std::string svgProblem(const std::string& text, const SvgLimits& limits) {
  if (text.size() > limits.maxBytes)
    return "is " + std::to_string(text.size()) + " bytes long, more than the " + std::to_string(limits.maxBytes) +
           " a picture may be";
  if (const size_t bad = firstNonText(text); bad != std::string::npos) return "is not text";
  return Reader(text, limits).problem();
}

bool withinFolder(const std::filesystem::path& scenes, const std::filesystem::path& file, std::filesystem::path* real) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::canonical(scenes, ec);
  if (ec) return false;
  const fs::path resolved = fs::canonical(scenes / file, ec);
  if (ec) return false;
  if (real) *real = resolved;
  // Compared part by part: "scenes-old/x.svg" does not lie within "scenes".
  auto f = folder.begin(), r = resolved.begin();
  for (; f != folder.end(); ++f, ++r)
    if (r == resolved.end() || *f != *r) return false;
  return r != resolved.end();
}

bool readPicture(const std::filesystem::path& scenes, const std::string& file, std::string& text, std::string& why,
                 const SvgLimits& limits) {
  std::filesystem::path real;
  std::error_code ec;
  if (!std::filesystem::exists(scenes / file, ec)) {
    why = file + ": not found";
    return false;
  }
  if (!withinFolder(scenes, file, &real)) {
    why = file + ": lies outside the scenes folder (links followed)";
    return false;
  }
  std::string error;
  if (!readBoundedFile(real, limits.maxBytes, FileContent::Text, text, &error)) {
    // The message names the file as the scene does, not by its resolved path.
    why = file + error.substr(std::min(error.size(), real.string().size()));
    return false;
  }
  if (std::string problem = svgProblem(text, limits); !problem.empty()) {
    why = file + ": " + problem;
    return false;
  }
  return true;
}

}  // namespace platform
