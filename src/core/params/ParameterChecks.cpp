#include "core/params/ParameterChecks.h"
#include "core/util/Numbers.h"


namespace cs48213 {

const std::array<ParRule, 16> kParRules = {{
    {ParId::Port0DevId, 1, 250, RuleScope::Always, 476},
    {ParId::Port1DevId, 1, 250, RuleScope::Always, 477},
    {ParId::OffsetRegisters, 0, 61535, RuleScope::Always, 478},
    {ParId::OffsetStatus, 0, 61535, RuleScope::Always, 479},
    {ParId::Ip1, 0, 255, RuleScope::Ethernet, 480},
    {ParId::Ip2, 0, 255, RuleScope::Ethernet, 481},
    {ParId::Ip3, 0, 255, RuleScope::Ethernet, 482},
    {ParId::Ip4, 0, 255, RuleScope::Ethernet, 483},
    {ParId::Mask1, 0, 255, RuleScope::Ethernet, 484},
    {ParId::Mask2, 0, 255, RuleScope::Ethernet, 485},
    {ParId::Mask3, 0, 255, RuleScope::Ethernet, 486},
    {ParId::Mask4, 0, 255, RuleScope::Ethernet, 487},
    {ParId::Gateway1, 0, 255, RuleScope::Gateway, 488},
    {ParId::Gateway2, 0, 255, RuleScope::Gateway, 489},
    {ParId::Gateway3, 0, 255, RuleScope::Gateway, 490},
    {ParId::Gateway4, 0, 255, RuleScope::Gateway, 491},
}};

int firstFailedRule(const ParGenSet& set, bool ethernetRules)
{
    const bool gatewayRules = ethernetRules && set.flag(ParId::GatewayEnabled);
    for (const ParRule& rule : kParRules) {
        if (rule.scope == RuleScope::Ethernet && !ethernetRules) continue;
        if (rule.scope == RuleScope::Gateway && !gatewayRules) continue;
        const qint32 value = toIntDef(set.text(rule.field), -1);
        if (value < rule.low || value > rule.high) return rule.message;
    }
    return 0;
}

} // namespace cs48213
