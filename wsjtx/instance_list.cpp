/*
 * Keeps, for each WSJT-X or JTDX Id heard, the station being worked and the last logged QSOs, and
 * flattens them into reference rows. Apply takes one decoded message, and every type but Close
 * goes through Heard. Heard finds or adds the instance, refreshes its last-heard time and evicts
 * the least recently heard one when the list is full. Expire clears the stations of silent
 * instances; Apply and Expire report whether Rows would now differ.
 */
#include "wsjtx/instance_list.h"

#include "text/cp932_codec.h"
#include "wsjtx/row_texts.h"

#include <algorithm>
#include <limits>

namespace pelorin::wsjtx {
namespace {

using hamlog::RecordFields;

template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

RecordFields WorkingRow(const Status& status, UtcTime now) {
    RecordFields row;
    row[hamlog::kFieldCall] = FieldText(status.dxCall);
    row[hamlog::kFieldDate] = DateText(now);
    row[hamlog::kFieldTime] = TimeText(now);
    // The station is called on the dial frequency plus the Tx audio offset.
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    // Saturates instead of wrapping: 14074000 Hz plus a 1500 Hz offset gives 14075500, shown as
    // "14.0755", while a sum past the uint64 maximum stays at the maximum.
    const std::uint64_t hz =
        status.dialHz > most - status.txOffsetHz ? most : status.dialHz + status.txOffsetHz;
    row[hamlog::kFieldFreq] = FrequencyMhzText(hz);
    row[hamlog::kFieldMode] = FieldText(status.mode);
    row[hamlog::kFieldGl] = FieldText(status.dxGrid);
    return row;
}

RecordFields LoggedRow(const QsoLogged& qso) {
    RecordFields row;
    row[hamlog::kFieldCall] = FieldText(qso.dxCall);
    // The start time is preferred; without it the end time is used, and without either the row has
    // no date or time.
    if (const auto on = qso.timeOn ? qso.timeOn : qso.timeOff) {
        row[hamlog::kFieldDate] = DateText(*on);
        row[hamlog::kFieldTime] = TimeText(*on);
    }
    row[hamlog::kFieldHis] = FieldText(qso.reportSent);
    row[hamlog::kFieldMy] = FieldText(qso.reportReceived);
    row[hamlog::kFieldFreq] = FrequencyMhzText(qso.txHz);
    row[hamlog::kFieldMode] = FieldText(qso.mode);
    row[hamlog::kFieldGl] = FieldText(qso.dxGrid);
    row[hamlog::kFieldName] = FieldText(qso.name);
    row[hamlog::kFieldRemarks1] = FieldText(qso.comments);
    return row;
}

} // namespace

// Linear search by Id. The pointer stays valid only until instances_ is next added to or erased
// from.
InstanceList::Instance* InstanceList::Find(const std::string& id) {
    const auto it = std::ranges::find(instances_, id, &Instance::id);
    return it == instances_.end() ? nullptr : &*it;
}

InstanceList::Instance& InstanceList::Heard(const std::string& id, UtcTime now) {
    Instance* instance = Find(id);
    if (!instance) {
        // At 16 instances, the one with the oldest lastHeard is erased before the new one is
        // added. If it held a working row or logged QSOs, droppedRows_ makes Apply report a
        // change.
        if (instances_.size() >= kMaxInstances) {
            const auto quietest = std::ranges::min_element(instances_, {}, &Instance::lastHeard);
            droppedRows_ = droppedRows_ || quietest->working || !quietest->logged.empty();
            instances_.erase(quietest);
        }
        instance =
            &instances_.emplace_back(Instance{id, FieldText(id) + "-", now, std::nullopt, {}});
    }
    // max keeps a message handled with an earlier `now` from moving lastHeard back.
    instance->lastHeard = std::max(instance->lastHeard, now);
    return *instance;
}

bool InstanceList::Apply(const Message& message, UtcTime now) {
    // Reset on each call because Heard may set it while handling this message, so even a Heartbeat
    // that evicts an instance with rows returns true.
    droppedRows_ = false;
    const bool changed =
        std::visit(Overloaded{
                       [&](const Heartbeat& h) {
                           Heard(h.id, now);
                           return false;
                       },
                       [&](const Status& s) {
                           Instance& instance = Heard(s.id, now);
                           // Heard has already refreshed lastHeard, so a Status without a DX call
                           // still keeps the instance's row from expiring.
                           if (FieldText(s.dxCall).empty())
                               return false; // the row keeps the latest station with a call
                           RecordFields row = WorkingRow(s, now);
                           // The row includes the minute taken from `now`. An unchanged Status at
                           // 09:30:10 and again at 09:30:50 changes nothing, but one at 09:31:05
                           // does.
                           if (instance.working == row)
                               return false;
                           instance.working = std::move(row);
                           return true;
                       },
                       [&](const QsoLogged& q) {
                           Instance& instance = Heard(q.id, now);
                           RecordFields row = LoggedRow(q);
                           // Rows without a call are not listed, as for Hamlog.
                           if (row[hamlog::kFieldCall].empty())
                               return false;
                           instance.logged.push_front(std::move(row));
                           if (instance.logged.size() > kKeptQsos)
                               instance.logged.pop_back();
                           return true;
                       },
                       [&](const Close& c) {
                           // Find rather than Heard: a Close from an unknown Id adds no instance,
                           // and a known instance's lastHeard is not refreshed.
                           Instance* instance = Find(c.id);
                           if (!instance || !instance->working)
                               return false;
                           instance->working.reset();
                           return true;
                       },
                   },
                   message);
    return changed || droppedRows_;
}

bool InstanceList::Expire(UtcTime now) {
    bool changed = false;
    for (Instance& instance : instances_) {
        // Only the working row goes; logged QSOs and the instance itself stay until a new Id
        // pushes the instance out.
        if (instance.working && now - instance.lastHeard >= kSilenceLimit) {
            instance.working.reset();
            changed = true;
        }
    }
    return changed;
}

std::vector<hamlog::ReferenceRow> InstanceList::Rows() const {
    static const std::string kWorkingLabel = text::Utf8ToCp932("入力");
    std::vector<hamlog::ReferenceRow> rows;
    for (const Instance& instance : instances_) {
        if (instance.working)
            rows.push_back({instance.captionPrefix + kWorkingLabel, *instance.working});
        for (std::size_t i = 0; i < instance.logged.size(); ++i)
            rows.push_back({instance.captionPrefix + std::to_string(i + 1), instance.logged[i]});
    }
    return rows;
}

} // namespace pelorin::wsjtx
