/*
 * Switches off the group holding the base class's counters.
 */
#include "ai/AIStats.h"

#include "platform/Node.h"

AIStats::AIStats(PlayerBase* p, vm::Node* seatRoot) : PlayerStats(p, seatRoot) { statsParent->SetActive(false); }
