// Network information: whether it is supported and which interfaces are active.
#pragma once
#include <string>
#include <vector>

namespace rt {

struct NetworkInterface {
  std::string name;
  bool active = false;  // up and running; loopback is never listed
};

class NetworkInfo {
 public:
  virtual ~NetworkInfo() = default;
  virtual bool supported() const = 0;
  virtual std::vector<NetworkInterface> interfaces() const = 0;
};

// The scripted network for tests.
class ScriptedNetwork : public NetworkInfo {
 public:
  bool supported() const override { return isSupported; }
  std::vector<NetworkInterface> interfaces() const override { return list; }
  void setOnline(bool on) { list = {{"wlan0", on}}; }
  bool isSupported = true;
  std::vector<NetworkInterface> list{{"wlan0", true}};
};

}  // namespace rt
