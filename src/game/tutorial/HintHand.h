#pragma once

#include <memory>

#include "platform/Component.h"

class TurnRestriction;

// The hand that points at the allowed move.
class HintHand : public platform::Component {
public:
    void SetTurnRestriction(std::shared_ptr<TurnRestriction> restriction) {
        restriction_ = std::move(restriction);
    }

private:
    std::shared_ptr<TurnRestriction> restriction_;
};
