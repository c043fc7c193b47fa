/*
 * Lists the moves open on the current board and picks one for a simulated player, either at random
 * or by a score. Each turn Choose refills its move list from the tiles, then returns one entry, or
 * an empty Move when there is none, which the simulator turns into a skipped turn. Nothing here
 * changes the board; the caller plays the move. The pointers in the list are to the board's own
 * tiles, so the list is rebuilt on every call.
 */
#include "app/SimulatorStrategy.h"

#include <random>
#include <vector>

#include "game/board/FieldBase.h"
#include "game/board/FieldManager.h"
#include "game/board/Patterns.h"

namespace {

using Action = Restriction::ActionType;

// The moves the rules would accept now, judged from the tiles without acting.
void legalMoves(const FieldManager& manager, std::vector<Move>& moves) {
    moves.clear();
    const GameData* data = manager.ReadGameData();
    const bool canBuild = data->crops >= FieldManager::HumanPrice;
    data->fields.ForEach([&](FieldBase& field, int, int) {
        switch (field.fieldType()) {
            case FieldType::Empty:
                // An empty tile with a positive customValue offers no move; threat() counts that
                // same state as danger.
                if (field.customValue <= 0) {
                    moves.push_back({&field, Action::Tap});
                    if (canBuild) {
                        // Follows the Tap of the same tile directly, an order GreedyStrategy
                        // relies on to work out danger once per tile.
                        moves.push_back({&field, Action::Raise});
                    }
                }
                break;
            case FieldType::Crop:
            case FieldType::Human:
                if (field.IsUsable()) {
                    moves.push_back({&field, Action::Raise});
                }
                break;
            case FieldType::Chest:
                moves.push_back({&field, Action::Raise});
                break;
            case FieldType::Monster:
                break;
        }
    });
}

class RandomStrategy final : public Strategy {
public:
    // The engine belongs to the strategy, so picking moves draws nothing from platform::Random.
    explicit RandomStrategy(std::uint64_t seed) : random_(seed) {}

    Move Choose(const FieldManager& manager) override {
        legalMoves(manager, moves_);
        // Without this return, size() - 1 would wrap around to a huge index.
        if (moves_.empty()) {
            return {};
        }
        return moves_[std::uniform_int_distribution<std::size_t>(0, moves_.size() - 1)(random_)];
    }

private:
    std::mt19937_64 random_;
    std::vector<Move> moves_;  // kept for its room
};

// Plants, harvests, builds and upgrades sensibly: chests first, then strengthen the home that
// monsters threaten most, harvest ripe berries, build where monsters gather, plant away from them.
class GreedyStrategy final : public Strategy {
public:
    Move Choose(const FieldManager& manager) override {
        const GameData* data = manager.ReadGameData();
        // Asked once a turn, not once a move: the number of homes and each tile's threat.
        const int homeCount = homes(*data);
        Move best;
        // Far below ordinary scores, so the first move considered replaces the empty one.
        int bestScore = -1000000;
        auto consider = [&](FieldBase& field, Action action, int score) {
            // Strictly greater, so on a tie the move listed first stays, and the choice follows
            // the board's order.
            if (score > bestScore) {
                bestScore = score;
                best = {&field, action};
            }
        };
        legalMoves(manager, moves_);
        const FieldBase* lastField = nullptr;
        int danger = 0;
        for (const Move& move : moves_) {
            FieldBase& field = *move.field;
            // A tile's moves come one after another.
            if (&field != lastField) {
                danger = threat(manager, field);
                lastField = &field;
            }
            switch (field.fieldType()) {
                case FieldType::Chest:
                    consider(field, move.action, 1000);
                    break;
                case FieldType::Human:
                    // With danger 2 and customValue 1 this gives 300 + 200 - 50 = 450, ahead of a
                    // crop with no danger at 400.
                    consider(field, move.action, 300 + 100 * danger - 50 * field.customValue);
                    break;
                case FieldType::Crop:
                    consider(field, move.action, 400 - 100 * danger);
                    break;
                case FieldType::Empty:
                    if (move.action == Action::Raise) {
                        // With fewer than three homes, danger 1 gives 410 and beats an
                        // unthreatened crop; from three on it gives 210, just above a Tap at
                        // danger 0.
                        consider(field, move.action,
                                 homeCount < 3 ? 350 + 60 * danger : 150 + 60 * danger);
                    } else {
                        consider(field, move.action, 200 - 80 * danger);
                    }
                    break;
                // Not reached, as legalMoves lists nothing for monsters, but it keeps the switch
                // complete.
                case FieldType::Monster:
                    break;
            }
        }
        return best;
    }

private:
    // Monsters and coming monsters beside the tile.
    static int threat(const FieldManager& manager, const FieldBase& field) {
        static const std::vector<Int2> circle = Patterns::Circle();
        int count = 0;
        for (const Int2& offset : circle) {
            const FieldBase* near = manager.TileAt(field.x + offset.x, field.y + offset.y);
            // A null neighbour adds no danger.
            if (near != nullptr &&
                (near->fieldType() == FieldType::Monster ||
                 (near->fieldType() == FieldType::Empty && near->customValue > 0))) {
                ++count;
            }
        }
        return count;
    }

    static int homes(const GameData& data) {
        int count = 0;
        data.fields.ForEach([&count](FieldBase& field, int, int) {
            count += field.fieldType() == FieldType::Human ? 1 : 0;
        });
        return count;
    }

    std::vector<Move> moves_;  // kept for its room
};

}  // namespace

// The seed matters only to "random"; IsKnownStrategy relies on the null for unknown names.
std::unique_ptr<Strategy> MakeStrategy(const std::string& name, std::uint64_t seed) {
    if (name == "random") {
        return std::make_unique<RandomStrategy>(seed);
    }
    if (name == "greedy") {
        return std::make_unique<GreedyStrategy>();
    }
    return nullptr;
}
