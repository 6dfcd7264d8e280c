// What the rooms need from the rest of the game: the game state they read and write, and the
// few operations of the shell they call. The shell implements it; tests use a small fake.
#pragma once
#include <string>
#include <vector>

namespace rt {
class Clip;
}

namespace game::rooms {

class RoomsHost {
 public:
  virtual ~RoomsHost() = default;

  // The root clip, whose frames are the screens and whose children hold the arrows, the
  // inventory panel and the caption.
  virtual rt::Clip* root() = 0;

  // Spot list MArr<n>, the numbers after its "" placeholder, in list order.
  virtual std::vector<int> spotList(int n) const = 0;
  virtual void setSpotList(int n, const std::vector<int>& spots) = 0;
  virtual int topCount() const = 0;
  virtual void setTopCount(int k) = 0;
  virtual bool hitClip() const = 0;
  virtual void setHitClip(bool open) = 0;
  virtual void setDownNum(int value) = 0;
  // The room last entered: ZoomCount and lastFrame; setLastFrame also writes it into the
  // store's data under `lastFrame` (without flushing).
  virtual void setZoomCount(const std::string& label) = 0;
  virtual void setLastFrame(int frame) = 0;
  // Number of items held (the length of the inventory list).
  virtual int heldItemCount() const = 0;

  // The shell's arrow targets, Rstr and Tstr.
  virtual std::string rightTarget() const = 0;
  virtual std::string leftTarget() const = 0;
  virtual void setTargets(const std::string& right, const std::string& left) = 0;

  virtual void playSound(const std::string& name) = 0;
  // The first-entry setup of a game (does its work once per game).
  virtual void firstEntrySetup() = 0;
  // The rate button of the first room.
  virtual void wireRateButton() = 0;
};

}  // namespace game::rooms
