// The only file that speaks to Hamlib.
#include "rig/hamlib_rig.h"

#include "rig/frequency_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <hamlib/rig.h>
#include <mutex>
#include <string_view>
#include <tuple>
#include <unistd.h>

namespace pelorin::rig {
namespace {

// Hamlib's backend list and debug level are process-wide.
std::mutex& HamlibGlobals() {
    // A function-local static, so the mutex exists on first use from any thread; rig_init and the
    // model listing share it.
    static std::mutex globals;
    return globals;
}

// Turns Hamlib's debug output off once per process, before any rig_init or backend load; both
// public entry points call it first.
void QuietHamlib() {
    static std::once_flag once;
    std::call_once(once, [] { rig_set_debug(RIG_DEBUG_NONE); });
}

// Hamlib's message for a return code, with trailing line breaks and blanks cut so it fits on one
// line as a failure's detail.
std::string HamlibText(int rc) {
    std::string text = rigerror2(rc);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The system's reason behind Hamlib's "IO error", when it is one we can name.
RigCause CauseOfErrno(int error) {
    switch (error) {
    case ECONNREFUSED:
        return RigCause::kRefused;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return RigCause::kNoDevice;
    case EBUSY:
        return RigCause::kBusy;
    case EACCES:
    case EPERM:
        return RigCause::kDenied;
    case ECONNRESET:
    case EPIPE:
    case ENOTCONN:
        return RigCause::kLinkLost;
    case ETIMEDOUT:
    case EHOSTUNREACH:
    case ENETUNREACH:
        return RigCause::kTimeout;
    default:
        return RigCause::kOther;
    }
}

// Hamlib returns negated codes, so -rc is matched. Timeouts and garbled or truncated answers are
// classed by the code alone, and any other code falls through to errno. For example, rc = -RIG_EIO
// with errno 0 gives kOther, which becomes kLinkLost below, at stage kConnect.
RigFailure FailureOf(int rc, int error) {
    const std::string detail = HamlibText(rc);
    switch (-rc) {
    case RIG_ETIMEOUT:
        return {RigStage::kNoAnswer, RigCause::kTimeout, detail};
    case RIG_EPROTO:
    case RIG_ETRUNC:
        return {RigStage::kUnreadable, RigCause::kGarbled, detail};
    case RIG_ECONF:
        return {RigStage::kConnect, RigCause::kBadSetting, detail};
    default:
        break;
    }
    RigCause cause = CauseOfErrno(error);
    // A link that was made (a refusal has its own reason) and fails without
    // a named one has dropped: an open whose connection the daemon closed,
    // or a read on a link that was up.
    if (cause == RigCause::kOther && -rc == RIG_EIO)
        cause = RigCause::kLinkLost;
    return {RigStage::kConnect, cause, detail};
}

// A name the backend does not know yields RIG_CONF_END and false, without setting anything.
bool SetConf(RIG* rig, const char* name, const std::string& value) {
    const token_t token = rig_token_lookup(rig, name);
    return token != RIG_CONF_END && rig_set_conf(rig, token, value.c_str()) == RIG_OK;
}

class HamlibRig final : public RigPort {
public:
    ~HamlibRig() override { Close(); }

    std::variant<std::monostate, RigFailure> Open(const RigConfig& config) override {
        // Closing first lets Open run again on an open port, releasing the earlier rig.
        Close();
        QuietHamlib();
        {
            std::lock_guard lock(HamlibGlobals());
            rig_ = rig_init(config.model);
        }
        // A null rig means Hamlib has no backend for the model number, which becomes the detail.
        if (!rig_)
            return RigFailure{RigStage::kConnect, RigCause::kUnknownModel,
                              std::to_string(config.model)};
        // An empty port keeps the backend's own path, and a speed of zero or less keeps its baud.
        // Retry 0 stops Hamlib from repeating a failed command itself.
        const bool pathTaken = config.port.empty() || SetConf(rig_, "rig_pathname", config.port);
        const bool limitsTaken = SetConf(rig_, "timeout", std::to_string(config.timeoutMs)) &&
                                 SetConf(rig_, "retry", "0");
        const bool speedTaken =
            config.speed <= 0 || SetConf(rig_, "serial_speed", std::to_string(config.speed));
        if (!pathTaken || !limitsTaken || !speedTaken) {
            Close();
            return RigFailure{RigStage::kConnect, RigCause::kBadSetting, config.port};
        }
        // Hamlib spends two seconds retrying a device that is not there.
        if (rig_->state.rigport.type.rig == RIG_PORT_SERIAL &&
            ::access(rig_->state.rigport.pathname, F_OK) != 0) {
            // Saved before Close, whose Hamlib calls could overwrite errno.
            const int error = errno;
            Close();
            return RigFailure{RigStage::kConnect, CauseOfErrno(error), std::strerror(error)};
        }
        // Cleared so that a stale errno from earlier calls is not taken as this failure's cause.
        errno = 0;
        const int rc = rig_open(rig_);
        if (rc != RIG_OK) {
            // Built before Close, while errno still belongs to rig_open.
            const RigFailure failure = FailureOf(rc, errno);
            Close();
            return failure;
        }
        // Set only after rig_open succeeds, so Close calls rig_close only on a rig that was
        // opened.
        opened_ = true;
        // Read the rig itself each time, not what Hamlib remembers of it.
        rig_set_cache_timeout_ms(rig_, HAMLIB_CACHE_ALL, 0);
        return std::monostate{};
    }

    RigResult Read() override {
        // A read before Open, or after a failed one, reports a lost link; RigSession then closes
        // the port and opens it again.
        if (!rig_)
            return RigFailure{RigStage::kConnect, RigCause::kLinkLost, "not open"};
        freq_t frequency = 0;
        errno = 0;
        int rc = rig_get_freq(rig_, RIG_VFO_CURR, &frequency);
        if (rc != RIG_OK)
            return FailureOf(rc, errno);
        // A value that WholeHertz rejects becomes an unreadable answer that carries the raw
        // number.
        const std::optional<std::uint64_t> hz = WholeHertz(frequency);
        if (!hz)
            return RigFailure{RigStage::kUnreadable, RigCause::kGarbled, std::to_string(frequency)};
        rmode_t mode = RIG_MODE_NONE;
        pbwidth_t width = 0;
        errno = 0;
        // The frequency is read first, and a failure here discards it along with the whole read.
        rc = rig_get_mode(rig_, RIG_VFO_CURR, &mode, &width);
        if (rc != RIG_OK)
            return FailureOf(rc, errno);
        RigReading reading;
        reading.frequencyHz = *hz;
        if (mode != RIG_MODE_NONE)
            reading.mode = rig_strrmode(mode);
        return reading;
    }

    void Close() override {
        // Returns at once when nothing is held, so the destructor and repeated calls do nothing.
        if (!rig_)
            return;
        if (opened_)
            rig_close(rig_);
        rig_cleanup(rig_);
        rig_ = nullptr;
        opened_ = false;
    }

private:
    RIG* rig_ = nullptr;
    bool opened_ = false;
};

// Callback for rig_list_foreach, where data is the vector from HamlibRigModels. A null maker or
// model name becomes empty, and both TCP and UDP ports count as network.
int CollectModel(const rig_caps* caps, rig_ptr_t data) {
    auto* models = static_cast<std::vector<RigModelInfo>*>(data);
    models->push_back(
        {static_cast<std::int32_t>(caps->rig_model), caps->mfg_name ? caps->mfg_name : "",
         caps->model_name ? caps->model_name : "",
         caps->port_type == RIG_PORT_NETWORK || caps->port_type == RIG_PORT_UDP_NETWORK});
    return 1; // go on
}

} // namespace

std::vector<RigModelInfo> HamlibRigModels() {
    QuietHamlib();
    std::vector<RigModelInfo> models;
    {
        // Loading backends and walking the list touch Hamlib's process-wide state, so they take
        // the rig_init lock; the sort runs outside it.
        std::lock_guard lock(HamlibGlobals());
        rig_load_all_backends();
        rig_list_foreach(CollectModel, &models);
    }
    std::ranges::sort(models, [](const RigModelInfo& a, const RigModelInfo& b) {
        // The model number breaks ties between equal maker and name, so the order is fixed.
        return std::tie(a.maker, a.name, a.model) < std::tie(b.maker, b.name, b.model);
    });
    return models;
}

std::unique_ptr<RigPort> MakeHamlibRig() {
    return std::make_unique<HamlibRig>();
}

} // namespace pelorin::rig
