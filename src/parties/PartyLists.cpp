/*
 * Holds the single notifier that party saves and open lists share.
 */
#include "parties/PartyLists.h"

namespace tirvex {

PartyChanges& PartyChanges::instance() {
    static PartyChanges changes;
    return changes;
}

}  // namespace tirvex
