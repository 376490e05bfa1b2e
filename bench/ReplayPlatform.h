#pragma once

#include <utility>

#include "machine/Platform.h"
#include "platform/common/Recording.h"
#include "platform/common/TickLedger.h"

namespace rymd::bench {

// A machine for measuring: keys join the queue at the ticks a recorded key script names, as
// in the headless front end, but the recording starts over when it runs out and nothing ever
// ends the run. A benchmark can therefore play frames for as long as it likes.
class ReplayPlatform final : public Platform {
  public:
    explicit ReplayPlatform(KeyScript keys)
        : ledger_(KeySchedule::repeating(std::move(keys)), LedgerRules{}) {
        ledger_.begin();
    }

    std::optional<char> pollKey() override { return ledger_.pollKey(); }
    double secondsSinceMidnight() override { return ledger_.secondsSinceMidnight(); }
    void beginFrame() override { ledger_.beginFrame(); }
    void showFrame(const Framebuffer& /*picture*/) override { ledger_.endTick(); }
    void waitTick(const Framebuffer& /*picture*/) override { ledger_.endTick(); }

  private:
    TickLedger ledger_;
};

}  // namespace rymd::bench
