// The phone's network reachability as the engine reports it: none, the carrier's data network or a local network.
// The desktop stand-in answers from device.json's "reachable".
#pragma once

namespace device {

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class Network {
 public:
  virtual ~Network() = default;
  virtual Reachability InternetReachability() const = 0;
};

}  // namespace device
