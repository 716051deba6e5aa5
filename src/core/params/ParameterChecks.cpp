#include "core/params/ParameterChecks.h"

#include "core/config/ToolState.h"

const std::array<ParRule, 16> kParRules = {{
    {Port_0_DevID, 1, 250, RuleScope::Always, 476},
    {Port_1_DevID, 1, 250, RuleScope::Always, 477},
    {Opt_Off_Reg, 0, 61535, RuleScope::Always, 478},
    {Opt_Off_Status, 0, 61535, RuleScope::Always, 479},
    {Ethernet_IP1, 0, 255, RuleScope::Ethernet, 480},
    {Ethernet_IP2, 0, 255, RuleScope::Ethernet, 481},
    {Ethernet_IP3, 0, 255, RuleScope::Ethernet, 482},
    {Ethernet_IP4, 0, 255, RuleScope::Ethernet, 483},
    {Ethernet_SM1, 0, 255, RuleScope::Ethernet, 484},
    {Ethernet_SM2, 0, 255, RuleScope::Ethernet, 485},
    {Ethernet_SM3, 0, 255, RuleScope::Ethernet, 486},
    {Ethernet_SM4, 0, 255, RuleScope::Ethernet, 487},
    {Ethernet_GAT1, 0, 255, RuleScope::Gateway, 488},
    {Ethernet_GAT2, 0, 255, RuleScope::Gateway, 489},
    {Ethernet_GAT3, 0, 255, RuleScope::Gateway, 490},
    {Ethernet_GAT4, 0, 255, RuleScope::Gateway, 491},
}};

int first_failed_rule(const ParGenSet& set, bool ethernetRules)
{
    const bool gatewayRules = ethernetRules && set.flag(Ethernet_EN_GAT);
    for (const ParRule& rule : kParRules) {
        if (rule.scope == RuleScope::Ethernet && !ethernetRules) continue;
        if (rule.scope == RuleScope::Gateway && !gatewayRules) continue;
        const qint32 value = to_int_def(set.text(rule.field), -1);
        if (value < rule.low || value > rule.high) return rule.message;
    }
    return 0;
}
