#include "platform/common/TickLedger.h"

#include <utility>

namespace rymd {

TickLedger::TickLedger(KeySchedule script, const LedgerRules& rules, KeyJoined keyJoined,
                       ComputerPilots* pilots)
    : rules_(rules),
      script_(std::move(script)),
      queue_(rules.keyboard ? KeyQueue::typedLimit : KeyQueue::noLimit),
      keyJoined_(std::move(keyJoined)),
      pilots_(pilots) {}

void TickLedger::begin() {
    tickBegins();
}

void TickLedger::endTick() {
    ++tick_;
    tickBegins();
    // The pilots' keys go in as typed ones do, so a recording keeps them and a replay needs
    // no pilot.
    const bool frameEnded = std::exchange(frameBegun_, false);
    if (pilots_) {
        for (const char key : pilots_->tickBegins(frameEnded)) join(key, tick_, false);
    }
}

void TickLedger::tickBegins() {
    if (stop_) throw RunOver{*stop_};
    if (rules_.lastTick && tick_ >= *rules_.lastTick) throw RunOver{RunEnd::ticks};
    script_.admit(tick_, [this](char key) { join(key, tick_, true); });
}

void TickLedger::waitEnds() const {
    // A demonstration's pilots close every wait themselves, so one never runs out of keys.
    const bool closedForUs = pilots_ && pilots_->closesWaits();
    if (!rules_.keyboard && queue_.empty() && script_.done() && !closedForUs) {
        throw RunOver{RunEnd::waiting};
    }
}

bool TickLedger::press(char key) {
    return join(key, tick_ + 1, false);
}

bool TickLedger::join(char key, std::int64_t tick, bool scripted) {
    if (scripted) {
        queue_.pushScripted(key);
    } else if (!queue_.push(key)) {
        return false;  // a full queue drops it: it never reached the game
    }
    ++keysJoined_;
    if (keyJoined_) keyJoined_(tick, key);
    return true;
}

void TickLedger::stop(RunEnd end) {
    if (!stop_) stop_ = end;
}

}  // namespace rymd
