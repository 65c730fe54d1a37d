// Turn start, action choice and targeting.
#pragma once

extern "C" {
// X = combatant: chooses or prepares the turn's actions on X's action queue. X kept.
void BtlStartTurn();
// X = monster: queues a random attack of X on its action queue.
void BtlQueueRandomMonsterAttack();
}
