/*
 * Works out the player's step for the walkthrough page and runs the rewarded video offer in front
 * of it. A table of steps is parsed and checked against MyVar, and the first step with an unmet
 * need becomes the page's fragment; a table that cannot be used still leaves the plain page. The
 * dialog's answers travel as MyVar flags that playVideo consumes. MyVar::screenDismiss picks the
 * walk button's path: false shows the dialog, true opens the page.
 */
#include "services/walkthrough.h"

#include <algorithm>
#include <sstream>

#include "runtime/button.h"
#include "settings/settings.h"
#include "shell/ads.h"
#include "state/my_var.h"

namespace game::services {

namespace {

constexpr const char* kTableFile = "walkthrough/steps.txt";

bool digits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// "MArr3-3" -> list 3, spot 3; false for another form.
bool spotNeed(const std::string& need, int& list, int& spot) {
  if (need.rfind("MArr", 0) != 0) return false;
  const std::size_t dash = need.find('-');
  // Both numbers must be there: "MArr-3" has its dash at 4, and "MArr3-" ends on it.
  if (dash == std::string::npos || dash == 4 || dash + 1 >= need.size()) return false;
  const std::string a = need.substr(4, dash - 4), b = need.substr(dash + 1);
  if (!digits(a) || !digits(b)) return false;
  // Two digits at most, which also keeps std::stoi from throwing on a huge number.
  if (a.size() > 2 || b.size() > 2) return false;
  list = std::stoi(a);
  spot = std::stoi(b);
  return true;
}

// The progress flags: `<name>_taken`, `<name>_hitted`, `open<N>`, `puzzlesolved<N>`.
bool progressFlag(const std::string& name) {
  // Strictly longer than the tail, so a bare "_taken" does not count.
  auto ends = [&](std::string_view tail) {
    return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
  };
  const bool named = ends("_taken") || ends("_hitted") || name.rfind("open", 0) == 0 || name.rfind("puzzlesolved", 0) == 0;
  // The form alone is not enough: MyVar must know the flag, which lets held() dereference it after
  // this test.
  return named && MyVar::flag(name);
}

// Null when MArr<n> is not a list field; parse() then refuses the need.
const List* spotListField(int n) {
  FieldRef ref = MyVar::field("MArr" + std::to_string(n));
  List* const* list = std::get_if<List*>(&ref);
  return list ? *list : nullptr;
}

}  // namespace

std::optional<WalkthroughTable> WalkthroughTable::parse(const std::string& text, std::string* error) {
  WalkthroughTable table;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  // A refusal gives up the whole table, including the steps already read.
  auto bad = [&](const std::string& why) -> std::optional<WalkthroughTable> {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    if (word != "step") return bad("a line starts with \"step\"");
    Step step;
    std::string number;
    // Six digits at most, so std::stoi stays within int.
    if (!(words >> number) || number.size() > 6 || !digits(number))
      return bad("a step number is missing");
    step.number = std::stoi(number);
    // With two steps read, the next must be 3. currentStep() relies on this when it returns the
    // size as the last step's number.
    if (step.number != static_cast<int>(table.steps_.size()) + 1) return bad("steps are numbered from 1 in order");
    for (std::string need; words >> need;) {
      int list = 0, spot = 0;
      // Refused here because held() answers false for an unknown need, which would pin
      // currentStep() to that step for good.
      if (!progressFlag(need) && !(spotNeed(need, list, spot) && spotListField(list)))
        return bad("no flag or spot list of the game is named " + need);
      step.needs.push_back(need);
    }
    table.steps_.push_back(std::move(step));
  }
  return table;
}

std::optional<WalkthroughTable> WalkthroughTable::read(const rt::FileSource& files, const std::filesystem::path& file,
                                                       std::string* error) {
  const std::optional<std::string> text = files.read(file);
  if (!text) {
    if (error) *error = "cannot read " + file.string();
    return std::nullopt;
  }
  return parse(*text, error);
}

bool WalkthroughTable::held(const std::string& need) {
  if (progressFlag(need)) return *MyVar::flag(need);
  int list = 0, spot = 0;
  if (!spotNeed(need, list, spot)) return false;
  const List* spots = spotListField(list);
  if (!spots) return false;
  // The search leaves out the element at index 0. An empty list has none to skip, and there the
  // spot counts as gone.
  return std::none_of(spots->begin() + (spots->empty() ? 0 : 1), spots->end(),
                      [spot](const ListItem& e) { return isItem(e, spot); });
}

int WalkthroughTable::currentStep() const {
  // Stops at the first gap: with steps 1, 2 and 4 met, the answer is 3. A step without needs
  // counts as done.
  for (const Step& step : steps_)
    if (!std::all_of(step.needs.begin(), step.needs.end(), held)) return step.number;
  return static_cast<int>(steps_.size());
}

std::string walkthroughAddress(const rt::Browser* browser, const rt::FileSource* files, const std::string& page,
                               std::string* problem) {
  // A page that already carries a fragment is returned as it is, since a second one cannot be
  // added; this is not reported as a problem.
  if (!browser || rt::ownPagePath(page) != "walkthrough/index.html" || page.find('#') != std::string::npos) return page;
  const std::filesystem::path folder = browser->pagesFolder();
  if (folder.empty() || !files) {
    if (problem) *problem = "this platform has no folder of the game's pages";
    return page;
  }
  // Which step the player is at is worked out from the progress the game holds, against the
  // solution the page was made from: no search while the player waits, and the same answer the
  // saved game would give.
  const auto table = WalkthroughTable::read(*files, folder / kTableFile, problem);
  // An unreadable or refused table gives 0, as an empty one does, and 0 adds no fragment.
  const int step = table ? table->currentStep() : 0;
  return step > 0 ? page + "#step-" + std::to_string(step) : page;
}

void Walkthrough::openPage() {
  rt::Browser* browser = context_.services.browser;
  if (!browser) return;
  std::string problem;
  const std::string address = walkthroughAddress(browser, context_.services.files, settings::walkthroughPage, &problem);
  // A problem only costs the step: it is traced, and the page still opens.
  if (!problem.empty()) context_.trace("walkthrough: opened at its start: " + problem);
  if (!browser->open(address)) context_.trace("walkthrough: the page did not open: " + address);
}

void Walkthrough::showDialog(bool shown) {
  if (rt::DisplayObject* dialog = context_.ads ? context_.ads->part("watch_vid") : nullptr) dialog->visible = shown;
}

void Walkthrough::walk_fun() {
  if (MyVar::screenDismiss) {
    openPage();
    return;
  }
  // Stays set until the no answer or the video's close clears it.
  MyVar::Hint_clicked = true;
  if (context_.ads) context_.ads->stopAllSounds();
  showDialog(true);
}

void Walkthrough::videocall_Fun() {
  MyVar::yes_Clicked = true;
  playVideo();
}

void Walkthrough::videoNo_Fun() {
  MyVar::no_Clicked = true;
  playVideo();
}

// Each flag is cleared before it is acted on, so an answer counts once. A yes leaves the dialog
// up; onRewardedVideoClosed() takes it down through playnofun().
void Walkthrough::playVideo() {
  if (MyVar::yes_Clicked) {
    MyVar::yes_Clicked = false;
    // With no video ready nothing shows and the dialog stays, play still held.
    if (!MyVar::screenDismiss && context_.ads) context_.ads->showPendingRewardedVideo();
  }
  if (MyVar::no_Clicked) {
    MyVar::no_Clicked = false;
    showDialog(false);
    MyVar::Hint_clicked = false;
    // Undoes the silence from walk_fun(), unless the player has muted the sound.
    if (context_.ads && !context_.ads->ef_mut) context_.ads->startMusic();
  }
}

void Walkthrough::playnofun() {
  MyVar::no_Clicked = false;
  showDialog(false);
  MyVar::Hint_clicked = false;
}

void Walkthrough::onRewardedVideoClosed(const rt::AdEvent& e) {
  context_.trace(std::string("adverts: rewarded video closed") + (e.rewarded ? " (rewarded video)" : ""));
  // Tested before screenDismiss turns true below, so only the close that ends the offer can
  // preload another video; later closes are just traced.
  if (!MyVar::screenDismiss && e.rewarded && context_.ads) context_.ads->preloadRewardedVideoAd();
  if (!MyVar::screenDismiss) {
    // The page opens when the video closes, reward or not. The music waits for the next
    // activation of the application.
    playnofun();
    MyVar::screenDismiss = true;
    openPage();
  }
}

WalkthroughDialog::WalkthroughDialog(rt::Runtime& runtime, const rt::Symbol& symbol, std::shared_ptr<Walkthrough> offer)
    : rt::Clip(runtime, symbol) {
  // The handlers share ownership of the offer, so it lasts as long as they can call it.
  addFrameScript(1, [this, offer] {
    stop();
    rt::armButton(child("vid_Btn"), rt::EventType::Tap, [offer] { offer->videocall_Fun(); });
    rt::armButton(child("vidNo_Btn"), rt::EventType::Tap, [offer] { offer->videoNo_Fun(); });
  });
}

}  // namespace game::services
