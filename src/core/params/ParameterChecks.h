#pragma once

#include <array>
#include <vector>

#include "core/params/ParameterPanels.h"
#include "core/params/ParameterSet.h"
#include "core/texts/TextIds.h"

namespace cs48213 {

// The checks a parameter set must pass before ParGen.xml is written. Only the
// typed numbers are checked, each against its own range; lists and flags are
// never tested and values are never compared with each other.

enum class RuleScope {
    Always,
    Ethernet,   // the device has an Ethernet port
    Gateway,    // as Ethernet, and the gateway is in use (Ethernet_EN_GAT)
};

struct ParRule {
    ParId field;
    qint32 low;
    qint32 high;   // both bounds pass
    RuleScope scope;
    TextId message;   // catalogue entry shown when the rule fails
};

// The sixteen rules, in the order they run.
extern const std::array<ParRule, 16> kParRules;

// Runs the rules in order and returns the catalogue entry of the first that
// fails, or 0 when every rule that applies holds. A field's text counts as -1
// when it is not a whole number, so an empty field fails every range.
// `ethernetRules`: the parameter window passes whether its Ethernet panel is
// shown, the command line whether the device type is not 0.
int firstFailedRule(const ParGenSet& set, bool ethernetRules);

// Every rule that applies and fails, in the order the rules run: what a table
// of many values reports at once.
std::vector<const ParRule*> failedRules(const ParGenSet& set, bool ethernetRules);

// Whether the Ethernet rules apply to `set` as the command line sees it: the
// device type is not 0 (no selection counts as an Ethernet port).
bool hasEthernetRules(const ParGenSet& set);

} // namespace cs48213
