#include "rig/rig_session.h"

#include <chrono>
#include <thread>

namespace pelorin::rig {

RigSession::RigSession(std::unique_ptr<RigPort> port) : port_(std::move(port)) {}

RigSession::~RigSession() {
    Close();
}

void RigSession::Close() {
    if (port_)
        port_->Close();
    openWith_.reset();
}

RigResult RigSession::Read(const RigConfig& config) {
    if (openWith_ && *openWith_ != config)
        Close();
    if (openWith_) {
        RigResult result = port_->Read();
        if (std::holds_alternative<RigReading>(result))
            return result;
        Close(); // and try once on a fresh link
    }
    auto opened = port_->Open(config);
    if (const auto* dropped = std::get_if<RigFailure>(&opened);
        dropped && dropped->cause == RigCause::kLinkLost) {
        // rigctld now and then drops a connection it accepts while another
        // client's is closing; once that client is gone, a new one holds.
        port_->Close();
        std::this_thread::sleep_for(kReopenPause);
        opened = port_->Open(config);
    }
    if (auto* failure = std::get_if<RigFailure>(&opened)) {
        port_->Close();
        return *failure;
    }
    openWith_ = config;
    RigResult result = port_->Read();
    if (!std::holds_alternative<RigReading>(result))
        Close();
    return result;
}

} // namespace pelorin::rig
