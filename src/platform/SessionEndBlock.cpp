#include "platform/SessionEndBlock.h"

#include "platform/Backend.h"

namespace platform {
namespace {

int blocks = 0;  // user-interface thread only

}  // namespace

SessionEndBlock::SessionEndBlock(const char* reason) {
    if (blocks++ == 0) {
        detail::AskToHoldSessionEnd(reason);
    }
}

SessionEndBlock::~SessionEndBlock() {
    if (--blocks == 0) {
        detail::StopHoldingSessionEnd();
    }
}

bool SessionEndBlocked() {
    return blocks > 0;
}

}  // namespace platform
