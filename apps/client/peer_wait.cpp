#include "peer_wait.h"

#include "engine/net/tcp_connection.h"

namespace client {

PeerWait::PeerWait(std::chrono::milliseconds answerCap, std::chrono::milliseconds connectCap)
    : answerCap_(answerCap), connectCap_(connectCap), handedOver_(engine::net::CurrentTcpActivity().handedOver) {}

void PeerWait::Wait() {
  // An answer comes in one write, so each request is waited for until one more receive is in;
  // answers that came together cost the cap but leave nothing behind.
  engine::net::WaitForTcpActivity(handedOver_ + requests_, requests_ ? answerCap_ : connectCap_);
  handedOver_ = engine::net::CurrentTcpActivity().handedOver;
  requests_ = 0;
}

}  // namespace client
