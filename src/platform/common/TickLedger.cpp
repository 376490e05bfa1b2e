#include "platform/common/TickLedger.h"

#include <utility>

namespace rymd {

TickLedger::TickLedger(KeySchedule script, const LedgerRules& rules, KeyJoined keyJoined,
                       ComputerPilots* pilots)
    : rules_(rules),
      script_(std::move(script)),
      queue_(rules.keyboard || rules.gate ? KeyQueue::typedLimit : KeyQueue::noLimit),
      keyJoined_(std::move(keyJoined)),
      pilots_(pilots) {}

void TickLedger::begin() {
    tickBegins();
}

void TickLedger::endTick() {
    if (rules_.gate) rules_.gate->tickEnded(tick_, frames_);
    ++tick_;
    tickBegins();
    // The pilots' keys go in as typed ones do, so a recording keeps them and a replay needs
    // no pilot.
    const bool frameEnded = std::exchange(frameBegun_, false);
    if (pilots_) {
        for (const char key : pilots_->tickBegins(frameEnded)) ownKey(key, false);
    }
}

void TickLedger::tickBegins() {
    if (stop_) throw RunOver{*stop_};
    if (rules_.lastTick && tick_ >= *rules_.lastTick) throw RunOver{RunEnd::ticks};
    if (rules_.gate) {
        for (const char key : rules_.gate->keysOf(tick_)) join(key, tick_, false);
    }
    script_.admit(tick_, [this](char key) { ownKey(key, true); });
}

void TickLedger::ownKey(char key, bool scripted) {
    if (rules_.gate) {
        rules_.gate->press(key);
    } else {
        join(key, tick_, scripted);
    }
}

void TickLedger::waitEnds() const {
    // A demonstration's pilots close every wait themselves, so one never runs out of keys.
    const bool closedForUs = pilots_ && pilots_->closesWaits();
    // Online the other side may always press the space bar.
    if (!rules_.keyboard && !rules_.gate && queue_.empty() && script_.done() && !closedForUs) {
        throw RunOver{RunEnd::waiting};
    }
}

bool TickLedger::press(char key) {
    if (rules_.gate) return rules_.gate->press(key);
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
