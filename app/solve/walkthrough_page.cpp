/*
 * Solves a new game, then plays the solution a second time to turn it into a page of illustrated
 * steps and a table of the progress each step brings. The steps the solver marked as shown become
 * page records with their words and answers; the replay then fills in each record's picture number
 * and needs, and only after that are the HTML and the table written from them. The replay pairs
 * records with solver steps purely by order, so both passes must pick the same steps. What a step
 * brought is found by comparing the running game's saved progress before and after it.
 */
#include "app/solve/walkthrough_page.h"

#include <SDL_image.h>

#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <sstream>

#include "app/script/runner.h"
#include "app/script/script.h"
#include "platform/sdl_screenshot.h"
#include "platform/user_folders.h"
#include "shell/game.h"
#include "state/my_var.h"

namespace solve {

namespace fs = std::filesystem;

namespace {

// Bytes outside these four characters pass through unchanged, so UTF-8 text survives. The single
// quote is not escaped, so attributes built with this must use double quotes, as pageHtml does.
std::string escapeHtml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// "m2-m3, m3-m4" -> "Swap tiles 2 and 3, then 3 and 4."
std::string tileOrder(const std::string& move) {
  // Two swaps read "swap tiles 2 and 3, and last 3 and 4."; with three or more, the middle ones
  // are joined by "then". Parts that are blank or have no dash are skipped, and if no swap is left
  // the answer is empty, so the page shows no fold.
  std::vector<std::pair<std::string, std::string>> swaps;
  std::istringstream in(move);
  for (std::string pair; std::getline(in, pair, ',');) {
    const size_t start = pair.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    pair = pair.substr(start);
    const size_t dash = pair.find('-');
    if (dash == std::string::npos) continue;
    auto tile = [](std::string t) { return t.rfind('m', 0) == 0 ? t.substr(1) : t; };
    swaps.emplace_back(tile(pair.substr(0, dash)), tile(pair.substr(dash + 1)));
  }
  if (swaps.empty()) return {};
  std::string out = "Counting the tiles from the left, swap tiles ";
  for (size_t i = 0; i < swaps.size(); ++i) {
    if (i) out += i + 1 == swaps.size() ? ", and last " : ", then ";
    out += swaps[i].first + " and " + swaps[i].second;
  }
  return out + ".";
}

// The result is both the picture's alt text and part of the key that decides whether neighbouring
// steps share a picture, so a change of wording here can change how many pictures are taken.
std::string placeWords(const Step& step, const std::string& chapter) {
  if (step.panel) return "the inspection panel";
  const std::string room = roomWords(step.room.empty() ? chapter : step.room);
  return step.title.empty() ? room : step.title + " in " + room;
}

// The progress a game holds, as the needs of the table: the flags that are set and the spots
// that have left their lists.
std::set<std::string> progressHeld() {
  std::set<std::string> held;
  for (const game::FieldInfo& f : game::MyVar::fields()) {
    if (!f.saved) continue;
    // The variant holds a pointer to the game's own variable and get_if returns a pointer to that,
    // hence the two dereferences.
    if (const bool* const* flag = std::get_if<bool*>(&f.ref)) {
      if (**flag) held.insert(f.name);
    }
  }
  for (int n = 1; n <= 8; ++n) {
    const game::FieldRef ref = game::MyVar::field("MArr" + std::to_string(n));
    const game::List* const* list = std::get_if<game::List*>(&ref);
    if (!list) continue;
    for (int spot = 1; spot <= 8; ++spot) {
      bool in = false;
      for (const game::ListItem& e : **list) in = in || game::isItem(e, spot);
      // Absence is what counts: once 5 is gone from MArr3, "MArr3-5" is held. A spot that was
      // never in its list is held too, and drops out when the sets before and after a step are
      // compared.
      if (!in) held.insert("MArr" + std::to_string(n) + "-" + std::to_string(spot));
    }
  }
  return held;
}

// Progress flags only: the switches of the running program are not what a step brings.
bool progressNeed(const std::string& name) {
  auto ends = [&](const char* tail) {
    const std::string t = tail;
    return name.size() > t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
  };
  return ends("_taken") || ends("_hitted") || name.rfind("open", 0) == 0 || name.rfind("puzzlesolved", 0) == 0 ||
         name.rfind("MArr", 0) == 0;
}

fs::path freshFolder() {
  std::random_device seed;
  std::mt19937_64 gen(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << "escape-walkthrough-" << std::hex << gen();
    fs::path dir = fs::temp_directory_path() / name.str();
    std::error_code ec;
    // create_directory returns false for a folder that already exists, so an existing folder is
    // never taken over; another random name is tried instead.
    if (fs::create_directory(dir, ec)) return dir;
  }
  throw std::runtime_error("cannot make a temporary folder");
}

// JPEG quality of the pictures: at 240 x 144 the screen's text stays legible, and the 78 pictures
// of the walkthrough weigh some 630 KB, which the browser build keeps offline.
constexpr int kPictureQuality = 70;

// The chapter is compared as well because the place of a panel step is worded the same in every
// room.
bool samePicturePlace(const PageStep& a, const PageStep& b) { return a.chapter == b.chapter && a.place == b.place; }

}  // namespace

std::string pictureName(int picture) {
  char name[16];
  // Numbers above 999 simply grow wider, as in 1000.jpg, and the buffer has room for any int.
  std::snprintf(name, sizeof name, "%03d.jpg", picture);
  return name;
}

std::vector<PageStep> pageSteps(const SolveResult& result) {
  std::vector<PageStep> out;
  std::string chapter = "main";
  for (const Step& step : result.steps) {
    if (!step.shown) continue;
    if (!step.room.empty()) chapter = step.room;
    PageStep p;
    // Numbers run from 1 without gaps, so step n stands at index n - 1; writeWalkthrough relies on
    // this to find the step before.
    p.number = static_cast<int>(out.size()) + 1;
    p.chapter = chapter;
    // The words are made from a copy, so the dials' code can be masked for the hint while the real
    // move still goes into the answer.
    Step words = step;
    if (step.kind == Step::Kind::Dials) {
      words.move = "the code";
      p.answer = "The dials read " + step.move + ", in order from the left.";
    } else if (step.kind == Step::Kind::Tiles) {
      p.answer = tileOrder(step.move);
    }
    p.words = hint(words);
    p.place = placeWords(step, chapter);
    out.push_back(std::move(p));
  }
  return out;
}

std::string stepsTable(const std::vector<PageStep>& steps) {
  std::ostringstream out;
  out << "# The walkthrough's steps, each with what a game holds once it is done: flags set, and\n"
         "# spots gone from their lists (MArr<list>-<spot>). Written by escape-solve --walkthrough.\n";
  for (const PageStep& s : steps) {
    out << "step " << s.number;
    for (const std::string& need : s.needs) out << ' ' << need;
    out << '\n';
  }
  return out.str();
}

std::string pageHtml(const std::string& pageTemplate, const std::vector<PageStep>& steps) {
  std::ostringstream body;
  int chapterNo = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    const PageStep& s = steps[i];
    // A chapter is an unbroken run of steps in one room: main, f1, main gives three sections, the
    // last numbered 3.
    if (i == 0 || steps[i - 1].chapter != s.chapter) {
      if (i) body << "</ol></section>\n";
      ++chapterNo;
      const std::string room = roomWords(s.chapter);
      std::string title = room;
      if (title.rfind("the ", 0) == 0) title[0] = 'T';
      body << "<section class=\"chapter\" id=\"chapter-" << chapterNo << "\" data-room=\"" << escapeHtml(s.chapter)
           << "\">\n<h2><span class=\"no\">" << chapterNo << "</span> " << escapeHtml(title) << "</h2>\n<ol>\n";
    }
    // Each chapter starts its own list, so the value attribute carries the numbering on across
    // chapters.
    body << "<li class=\"step\" id=\"step-" << s.number << "\" value=\"" << s.number << "\">"
         << "<img src=\"" << pictureName(s.picture) << "\" width=\"240\" height=\"144\" loading=\"lazy\" alt=\""
         << escapeHtml(s.place) << "\">"
         << "<div class=\"words\"><p class=\"do\">" << escapeHtml(s.words) << "</p>";
    if (!s.answer.empty())
      body << "<details class=\"answer\"><summary>Show the answer</summary><p>" << escapeHtml(s.answer)
           << "</p></details>";
    body << "</div></li>\n";
  }
  if (!steps.empty()) body << "</ol></section>\n";
  std::string page = pageTemplate;
  auto put = [&](const std::string& mark, const std::string& text) {
    // The search resumes after the inserted text, so a mark inside that text is not replaced again
    // and cannot loop for ever.
    for (size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + text.size()))
      page.replace(at, mark.size(), text);
  };
  put("{{COUNT}}", std::to_string(steps.size()));
  // The steps go in last, so a {{COUNT}} that happened to stand in their text would be left alone.
  put("{{STEPS}}", body.str());
  return page;
}

int writeWalkthrough(const WalkthroughOptions& options, std::ostream& out, std::ostream& err) {
  std::string pageTemplate;
  {
    std::ifstream in(options.pageTemplate, std::ios::binary);
    std::ostringstream text;
    // Streaming an empty file buffer sets the fail bit, so an empty template is reported here as
    // unreadable.
    if (!in || !(text << in.rdbuf())) {
      err << "escape-solve: cannot read the page template " << options.pageTemplate.string() << "\n";
      return 2;
    }
    pageTemplate = text.str();
  }
  // Checked before the search, which may take many trials.
  if (pageTemplate.find("{{STEPS}}") == std::string::npos) {
    err << "escape-solve: the page template has no {{STEPS}}\n";
    return 2;
  }

  // The data folder stays empty, so the solver starts a new game, and the replay below can begin
  // the same way in an empty folder.
  SolveOptions solveOptions;
  solveOptions.budget = options.budget;
  const SolveResult result = solveGame(solveOptions);
  if (result.outcome != SolveResult::Outcome::Solved) {
    err << "escape-solve: no walkthrough, the solver did not reach the end page: " << result.message << "\n";
    return 1;
  }
  std::vector<PageStep> steps = pageSteps(result);

  std::error_code ec;
  fs::create_directories(options.out, ec);
  for (const auto& entry : fs::directory_iterator(options.out, ec))
    if (entry.path().extension() == ".jpg") fs::remove(entry.path(), ec);

  // The solution played once more, as escape-script plays it, with a picture of each place just
  // before the first step there acts, and what each step brought.
  const fs::path work = freshFolder();
  int code = 0;
  try {
    script::Context ctx;
    ctx.dataDir = work;
    ctx.file = "escape-solve --walkthrough";
    for (const std::string& line : result.start) script::runLine(ctx, line);
    platform::ArtSources sources = platform::ArtSources::defaults();
    sources.scenes = platform::scenesFolder();
    int pictures = 0;
    size_t shownIndex = 0;
    auto picture = [&]() {
      rt::RenderList list;
      list.build(ctx.rt().stage(), ctx.rt().library());
      std::string error;
      platform::SurfacePtr surface = platform::renderToSurface(list, ctx.rt().library(), {}, options.pictureWidth,
                                                               options.pictureHeight, sources, &error);
      if (!surface) throw std::runtime_error("no picture: " + error);
      const fs::path file = options.out / pictureName(++pictures);
      if (IMG_SaveJPG(surface.get(), file.string().c_str(), kPictureQuality) != 0)
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
      return pictures;
    };
    for (const Step& step : result.steps) {
      PageStep* page = step.shown ? &steps[shownIndex++] : nullptr;
      // The previous step is at number - 2: for step 5, index 3. Testing for number 1 first keeps
      // that index from going below zero.
      const bool newPlace = page && (page->number == 1 || !samePicturePlace(steps[page->number - 2], *page));
      const std::set<std::string> before = progressHeld();
      bool pictured = !page;
      for (size_t i = 0; i < step.lines.size(); ++i) {
        // With actionAt 2 and four lines, the first two walk to the place, the picture is taken,
        // and the last two act.
        if (!pictured && i == step.actionAt) {
          page->picture = newPlace ? picture() : steps[page->number - 2].picture;
          pictured = true;
        }
        script::runLine(ctx, step.lines[i]);
      }
      // Reached when actionAt is not below the number of lines, so even such a step gets a
      // picture, taken after its lines have run.
      if (!pictured) page->picture = newPlace ? picture() : steps[page->number - 2].picture;
      if (!page) continue;
      // Only progress that is new since the step began counts; a flag that was cleared leaves no
      // trace.
      for (const std::string& need : progressHeld())
        if (!before.count(need) && progressNeed(need)) page->needs.push_back(need);
    }
    rt::DisplayObject* root = ctx.find("root");
    rt::Clip* rootClip = rt::asClip(root);
    if (!rootClip || rootClip->currentLabel() != "finalpages")
      throw std::runtime_error("the solution played again did not reach the end page");
    // A step that only opens a view is done when the step it leads to is.
    for (size_t i = steps.size(); i-- > 0;)
      if (steps[i].needs.empty() && i + 1 < steps.size()) steps[i].needs = steps[i + 1].needs;

    std::ofstream page(options.out / "index.html", std::ios::binary);
    std::ofstream table(options.out / "steps.txt", std::ios::binary);
    if (!(page << pageHtml(pageTemplate, steps)) || !(table << stepsTable(steps)))
      throw std::runtime_error("cannot write the page into " + options.out.string());
    out << "walkthrough: " << steps.size() << " steps, " << pictures << " pictures, in " << options.out.string()
        << "\n";
  } catch (const std::exception& e) {
    err << "escape-solve: the walkthrough failed: " << e.what() << "\n";
    code = 2;
  }
  // Runs after success and failure alike, once the script context has gone out of scope with the
  // try block. An error in removing the folder does not change the exit code.
  fs::remove_all(work, ec);
  return code;
}

}  // namespace solve
