/*
 * Checks a parameter set against a fixed table of ranges. failedRules walks kParRules in table
 * order, skips each rule whose scope does not apply, and collects every rule whose field falls
 * outside its bounds. firstFailedRule reduces that list to the message of the first failure.
 * Ethernet rules apply when the caller asks for them; gateway rules apply only when, in addition,
 * the set's GatewayEnabled flag is on.
 */
#include "core/params/ParameterChecks.h"
#include "core/util/Numbers.h"
#include "core/texts/TextIds.h"


namespace cs48213 {

const std::array<ParRule, 16> kParRules = {{
    {ParId::Port0DevId, 1, 250, RuleScope::Always, TextId::Port0DeviceIdOutOfRange},
    {ParId::Port1DevId, 1, 250, RuleScope::Always, TextId::Port1DeviceIdOutOfRange},
    {ParId::OffsetRegisters, 0, 61535, RuleScope::Always, TextId::OffsetRegistersOutOfRange},
    {ParId::OffsetStatus, 0, 61535, RuleScope::Always, TextId::OffsetStatusOutOfRange},
    {ParId::Ip1, 0, 255, RuleScope::Ethernet, TextId::IpAddress1OutOfRange},
    {ParId::Ip2, 0, 255, RuleScope::Ethernet, TextId::IpAddress2OutOfRange},
    {ParId::Ip3, 0, 255, RuleScope::Ethernet, TextId::IpAddress3OutOfRange},
    {ParId::Ip4, 0, 255, RuleScope::Ethernet, TextId::IpAddress4OutOfRange},
    {ParId::Mask1, 0, 255, RuleScope::Ethernet, TextId::SubnetMask1OutOfRange},
    {ParId::Mask2, 0, 255, RuleScope::Ethernet, TextId::SubnetMask2OutOfRange},
    {ParId::Mask3, 0, 255, RuleScope::Ethernet, TextId::SubnetMask3OutOfRange},
    {ParId::Mask4, 0, 255, RuleScope::Ethernet, TextId::SubnetMask4OutOfRange},
    {ParId::Gateway1, 0, 255, RuleScope::Gateway, TextId::Gateway1OutOfRange},
    {ParId::Gateway2, 0, 255, RuleScope::Gateway, TextId::Gateway2OutOfRange},
    {ParId::Gateway3, 0, 255, RuleScope::Gateway, TextId::Gateway3OutOfRange},
    {ParId::Gateway4, 0, 255, RuleScope::Gateway, TextId::Gateway4OutOfRange},
}};

std::vector<const ParRule*> failedRules(const ParGenSet& set, bool ethernetRules)
{
    std::vector<const ParRule*> failed;
    // With ethernetRules false the gateway flag is never read, so gateway rules cannot run without
    // the Ethernet ones.
    const bool gatewayRules = ethernetRules && set.flag(ParId::GatewayEnabled);
    for (const ParRule& rule : kParRules) {
        if (rule.scope == RuleScope::Ethernet && !ethernetRules) continue;
        if (rule.scope == RuleScope::Gateway && !gatewayRules) continue;
        // A text that is not a whole number reads as -1, below every low bound here (0 or 1). For
        // example, an empty Ip1 fails IpAddress1OutOfRange whenever Ethernet rules apply.
        const qint32 value = toIntDef(set.text(rule.field), -1);
        if (value < rule.low || value > rule.high) failed.push_back(&rule);
    }
    return failed;
}

int firstFailedRule(const ParGenSet& set, bool ethernetRules)
{
    const std::vector<const ParRule*> failed = failedRules(set, ethernetRules);
    // The message's TextId is handed back as its integer value, and 0 stands for no failure.
    return failed.empty() ? 0 : int(failed.front()->message);
}

bool hasEthernetRules(const ParGenSet& set)
{
    // For example, a text "1" gives 1 and an empty or non-numeric text gives -1, so both apply the
    // Ethernet rules; only a text that parses as 0 does not.
    return set.index(ParId::DeviceType) != 0;
}

} // namespace cs48213
