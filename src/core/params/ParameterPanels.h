#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

#include "core/params/ParameterSet.h"
#include "core/texts/TextIds.h"

namespace cs48213 {

// How the parameters are shown: the parameter window's panels from top to
// bottom, each with its rows, each row with its values from left to right.
// The window builds its panels, captions and tab order from this table, and
// the commissioning report lists the values by it; ParId stays the order of
// the file. A new panel or row is one line here (and its controls' names in
// kParElements).

// A row: a list or a number after its label, a flag as a check box that
// shows the caption itself, or an address of four byte fields led by its
// label or by the flag that turns it on.
struct ParRow {
    static constexpr std::size_t kMaxValues = 5;

    const char* label = nullptr;   // the label showing the caption; null where the row's check box shows it
    int caption = 0;               // catalogue entry of the row's caption
    std::array<ParId, kMaxValues> values{};
    std::size_t valueCount = 0;

    constexpr std::span<const ParId> elements() const { return {values.data(), valueCount}; }
    // The check box at the head of the row, when the row has one.
    constexpr const ParId* flag() const
    {
        for (const ParId& id : elements()) {
            if (kindOf(id) == ParKind::Flag) return &id;
        }
        return nullptr;
    }
    // An address row: its byte fields, without the flag that leads it.
    constexpr bool isAddress() const { return valueCount > 1; }

    static constexpr ParKind kindOf(ParId id);
};

struct ParPanel {
    static constexpr std::size_t kMaxRows = 5;

    const char* control = nullptr;   // the panel's object name
    TextId heading{};
    bool ethernetOnly = false;       // shown for a device with an Ethernet port only
    std::array<ParRow, kMaxRows> rowSlots{};
    std::size_t rowCount = 0;

    constexpr std::span<const ParRow> rows() const { return {rowSlots.data(), rowCount}; }
};

namespace par_table {

constexpr ParRow row(const char* label, int caption, std::initializer_list<ParId> ids)
{
    ParRow r;
    r.label = label;
    r.caption = caption;
    if (ids.size() > ParRow::kMaxValues) throw "a row holds at most ParRow::kMaxValues values";
    for (ParId id : ids) r.values[r.valueCount++] = id;
    return r;
}

constexpr ParPanel panel(const char* control, TextId heading, bool ethernetOnly, std::initializer_list<ParRow> rows)
{
    ParPanel p;
    p.control = control;
    p.heading = heading;
    p.ethernetOnly = ethernetOnly;
    if (rows.size() > ParPanel::kMaxRows) throw "a panel holds at most ParPanel::kMaxRows rows";
    for (const ParRow& r : rows) p.rowSlots[p.rowCount++] = r;
    return p;
}

} // namespace par_table

constexpr ParKind ParRow::kindOf(ParId id)
{
    return kParElements[std::size_t(id)].kind;
}

inline constexpr std::array kParPanels = {
    par_table::panel("CP_Device_Type", TextId::DeviceTypeHeading, false,
                     {par_table::row("L_Device_Type_Type", 455, {ParId::DeviceType})}),
    par_table::panel("CP_Port0", TextId::Port0Heading, false,
                     {par_table::row("L_Port0_Baudrate", 407, {ParId::Port0Baud}),
                      par_table::row("L_Port0_Parity", 409, {ParId::Port0Parity}),
                      par_table::row("L_Port0_Device_ID", 411, {ParId::Port0DevId}),
                      par_table::row(nullptr, 413, {ParId::Port0Broadcast})}),
    par_table::panel("CP_Port1", TextId::Port1Heading, false,
                     {par_table::row("L_Port1_Serial", 416, {ParId::Port1Interface}),
                      par_table::row("L_Port1_Baudrate", 418, {ParId::Port1Baud}),
                      par_table::row("L_Port1_Parity", 420, {ParId::Port1Parity}),
                      par_table::row("L_Port1_Device_ID", 422, {ParId::Port1DevId}),
                      par_table::row(nullptr, 424, {ParId::Port1Broadcast})}),
    par_table::panel("CP_Options", TextId::OptionsHeading, false,
                     {par_table::row("L_Options_Offset_Registers", 427, {ParId::OffsetRegisters}),
                      par_table::row("L_Options_Offset_Status", 429, {ParId::OffsetStatus})}),
    par_table::panel("CP_Ethernet", TextId::EthernetHeading, true,
                     {par_table::row("L_Ethernet_IP", 432, {ParId::Ip1, ParId::Ip2, ParId::Ip3, ParId::Ip4}),
                      par_table::row("L_Ethernet_SM", 437, {ParId::Mask1, ParId::Mask2, ParId::Mask3, ParId::Mask4}),
                      par_table::row(nullptr, 442,
                                     {ParId::GatewayEnabled, ParId::Gateway1, ParId::Gateway2, ParId::Gateway3,
                                      ParId::Gateway4})}),
};
inline constexpr std::size_t kParPanelCount = kParPanels.size();

namespace par_table {

constexpr int timesShown(ParId id)
{
    int n = 0;
    for (const ParPanel& p : kParPanels) {
        for (const ParRow& r : p.rows()) {
            for (ParId shown : r.elements()) n += shown == id;
        }
    }
    return n;
}

constexpr bool everyElementShownOnce()
{
    for (int i = 0; i < kParCount; ++i) {
        if (timesShown(ParId(i)) != 1) return false;
    }
    return true;
}

// A row is one list or number with its label, one flag without a label, or
// four numbers with a label or a leading flag.
constexpr bool rowIsWellFormed(const ParRow& r)
{
    if (r.valueCount == 0 || r.caption <= 0) return false;
    const ParKind first = ParRow::kindOf(r.values[0]);
    if (r.valueCount == 1) return (first == ParKind::Flag) == (r.label == nullptr);
    int numbers = 0;
    for (ParId id : r.elements()) numbers += ParRow::kindOf(id) == ParKind::Number;
    if (numbers != 4) return false;
    if (first == ParKind::Flag) return r.label == nullptr && r.valueCount == 5;
    return r.label != nullptr && r.valueCount == 4;
}

constexpr bool everyRowWellFormed()
{
    for (const ParPanel& p : kParPanels) {
        if (p.rowCount == 0 || p.control == nullptr) return false;
        for (const ParRow& r : p.rows()) {
            if (!rowIsWellFormed(r)) return false;
        }
    }
    return true;
}

static_assert(everyElementShownOnce(), "every parameter is shown in exactly one row of one panel");
static_assert(everyRowWellFormed(), "a row is a labelled list or number, a flag, or a four-byte address");

} // namespace par_table

namespace par_table {

constexpr std::size_t addressByteCount()
{
    std::size_t n = 0;
    for (const ParPanel& p : kParPanels) {
        for (const ParRow& r : p.rows()) {
            if (!r.isAddress()) continue;
            for (ParId id : r.elements()) n += ParRow::kindOf(id) == ParKind::Number;
        }
    }
    return n;
}

} // namespace par_table

// The byte fields of the address rows, top to bottom and left to right: the
// order a full stop moves the focus along; the last has no successor.
inline constexpr auto kByteFieldChain = [] {
    std::array<ParId, par_table::addressByteCount()> chain{};
    std::size_t n = 0;
    for (const ParPanel& p : kParPanels) {
        for (const ParRow& r : p.rows()) {
            if (!r.isAddress()) continue;
            for (ParId id : r.elements()) {
                if (ParRow::kindOf(id) == ParKind::Number) chain[n++] = id;
            }
        }
    }
    return chain;
}();

// The panel holding an element.
constexpr const ParPanel& panelOf(ParId id)
{
    for (const ParPanel& p : kParPanels) {
        for (const ParRow& r : p.rows()) {
            for (ParId shown : r.elements()) {
                if (shown == id) return p;
            }
        }
    }
    throw "every element is in a panel";
}

} // namespace cs48213
