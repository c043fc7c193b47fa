// The fight effect of a turn and a preparation run started from inside an end-of-turn step.
#include "game/turns/FieldEmpty.h"
#include "game/turns/TurnFixture.h"
#include "game/turns/TurnManager.h"
#include "platform/ParticleEmitter.h"
#include "platform/SpriteDrawer.h"

namespace {

platform::Vec3 topOf(const FieldBase* field) {
    return field->fieldTop->gameObject().worldPosition();
}

platform::Vec3 placementOf(const platform::ParticleEmitter& emitter) {
    return emitter.gameObject().parent()->worldPosition();
}

void expectAt(platform::Vec3 actual, platform::Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

class FightTest : public TurnFixture {};

TEST_F(FightTest, EachHitBurstsOverTheTileNowInItsCell) {
    LoadPicture({". . . . .", ". . . . .", ". 21 30 13 .", ". . . . .", ". . . . ."});
    platform::ParticleEmitter& monsterHits = *Manager().monsterParticles;
    platform::ParticleEmitter& homeHits = *Manager().humanParticles;
    const int monsterBefore = monsterHits.EmittedCount();
    const int homeBefore = homeHits.EmittedCount();

    // Read at once: the tiles' heights move on in the next frame.
    bool hadFight = false;
    TurnManager::Instance().CallEndCurrentTurn(&Data(), hadFight);
    ASSERT_TRUE(hadFight);

    // The home was hit: one burst of 10 to 19 over it.
    EXPECT_GE(monsterHits.EmittedCount() - monsterBefore, 10);
    EXPECT_LE(monsterHits.EmittedCount() - monsterBefore, 19);
    expectAt(placementOf(monsterHits), topOf(Field(1, 2)));
    // The monster was hit and removed: the burst is over the ground that replaced it.
    ASSERT_EQ(Field(2, 2)->fieldType(), FieldType::Empty);
    EXPECT_GE(homeHits.EmittedCount() - homeBefore, 10);
    EXPECT_LE(homeHits.EmittedCount() - homeBefore, 19);
    expectAt(placementOf(homeHits), topOf(Field(2, 2)));
}

TEST_F(FightTest, ACropEatenAloneIsAFight) {
    LoadPicture({". . . . 21", ". . . . .", ". 30 13 . .", ". . . . .", ". . . . ."});
    platform::ParticleEmitter& monsterHits = *Manager().monsterParticles;
    const int before = monsterHits.EmittedCount();

    EXPECT_TRUE(ResolveTurn());
    EXPECT_EQ(Field(2, 2)->fieldType(), FieldType::Monster);
    EXPECT_GE(monsterHits.EmittedCount() - before, 10);
    EXPECT_LE(monsterHits.EmittedCount() - before, 19);
}

TEST_F(FightTest, ABoardWithoutFightersChangesNoCounters) {
    LoadPicture({". . . . .", ". . . . .", ". 10 12 . .", ". . . . .", ". . . . ."});
    const int fired =
        Manager().monsterParticles->EmittedCount() + Manager().humanParticles->EmittedCount();
    const GameData before = Data();

    bool hadFight = true;
    TurnManager::Instance().CallEndCurrentTurn(&Data(), hadFight);

    EXPECT_FALSE(hadFight);
    EXPECT_EQ(Manager().monsterParticles->EmittedCount() + Manager().humanParticles->EmittedCount(),
              fired);
    EXPECT_EQ(Data().score, before.score);
    EXPECT_EQ(Data().crops, before.crops);
    EXPECT_EQ(Data().damagedMonster, before.damagedMonster);
}

TEST_F(FightTest, GivenNoRecordBothRunsDoNothing) {
    StartDefaultGame();
    bool hadFight = true;
    bool monsterReady = true;
    EXPECT_EQ(TurnManager::Instance().CallEndCurrentTurn(nullptr, hadFight), nullptr);
    EXPECT_EQ(TurnManager::Instance().CallPrepareNewTurn(nullptr, monsterReady), nullptr);
    EXPECT_FALSE(hadFight);
    EXPECT_FALSE(monsterReady);
}

// Ground that, while armed, reruns the board controller's preparation the moment it is made, as
// the tutorial does when a tile is created at its last step.
class PreparingGround : public platform::Component {
public:
    inline static bool armed = false;
    inline static int runs = 0;

protected:
    void Awake() override {
        if (armed) {
            armed = false;
            runs += 1;
            FieldManager::Instance().CallPrepareNewTurn();
        }
    }
};

TEST_F(FightTest, APreparationInsideAStepLeavesTheRunGoingOnItsValues) {
    LoadPicture({". . . . .", ". . . 31 .", ". 21 30 13 .", ". . . . .", ". . . . ."});
    const platform::ObjectTemplate ground = Manager().fieldEmpty;
    Manager().fieldEmpty = {ground.name, [ground](platform::Scene& s) -> platform::SceneObject& {
                                platform::SceneObject& object = ground.build(s);
                                object.AddComponent<PreparingGround>();
                                return object;
                            }};
    PreparingGround::armed = true;
    PreparingGround::runs = 0;

    bool hadFight = false;
    TurnManager::Instance().CallEndCurrentTurn(&Data(), hadFight);
    Frame();

    // The defeated monster's ground ran the preparation in the middle of the monsters' step.
    EXPECT_EQ(PreparingGround::runs, 1);
    // The preparation leaves the fight count alone: the home, the monster and the crop were hit.
    EXPECT_TRUE(hadFight);
    EXPECT_EQ(TurnManager::hadFightCount, 3);
    // The preparation counted the surviving monster's bite on the ripe crop (2), and the run went
    // on from there adding the same bite again: eaten with 4, the crop becomes strength 3.
    EXPECT_EQ(Board(),
              Picture({". . . . .", ". . . 31 .", ". 20 . 33 .", ". . . . .", ". . . . ."}))
        << BoardPicture();
    EXPECT_EQ(Data().damagedMonster, 1);
}

}  // namespace
