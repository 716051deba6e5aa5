/*
 * Checks that a commissioning report takes every caption, heading and worded value from the right
 * catalogue entry, and that a configuration table row read back and applied restores the values it
 * was written from. The report test fills one ReportInputs and renders it with a catalogue whose
 * entries read "#n". It then reuses the same inputs as a serial device to check the panel count,
 * the wording of result 0 and a stored checksum that disagrees with the bytes.
 */
#include <gtest/gtest.h>

#include "core/config/CommissioningReport.h"
#include "core/config/ConfigurationTable.h"
#include "support/DefaultCatalogue.h"

using namespace cs48213;

namespace {

// A catalogue whose every entry is its own number, so a text read from the
// wrong entry shows.
TextCatalogue numberedCatalogue()
{
    TextCatalogue c = defaultCatalogue();
    for (int i = 0; i < c.count(); ++i) {
        // Each entry becomes "#i", with " %1" kept after it when the original took an argument, so
        // a filled entry still shows its argument: entry 1149 given 6 reads "#1149 6".
        c.set(i, QStringLiteral("#%1").arg(i) + (c[i].contains(QStringLiteral("%1")) ? QStringLiteral(" %1") : QString()));
    }
    return c;
}

QJsonObject record(const char* time, int result)
{
    // One update-history record; only its time and result vary between the records the test
    // builds.
    return {{"time", time}, {"form", "serial"}, {"port", "COM4"}, {"option", 1}, {"read_back", true}, {"result", result}};
}

TEST(CommissioningReport, EveryTextComesFromItsEntry)
{
    ReportInputs in;
    in.name = QStringLiteral("Pumpe S\u00FCd 07");
    in.made = QDateTime(QDate(2026, 3, 2), QTime(9, 30));
    in.values = ParGenSet::noFile();   // device with Ethernet port
    in.values.setFlag(ParId::GatewayEnabled, true);
    // Only the last part of the address is stored; the Ethernet panel's first row is expected to
    // show it after 192.168.0.
    in.values.setText(ParId::Ip4, QStringLiteral("77"));
    in.bank = {QStringLiteral("bin/bank.bin"), 17, QStringLiteral("aa")};
    // No size is known for this image, so its size cell takes entry 1189, and with no stored sum
    // the checksum row takes the same entry.
    in.bankK = {QStringLiteral("bin/bankK.bin"), std::nullopt, {}};
    for (int i = 0; i < 7; ++i) in.updateRecords.push_back(record("2026-03-0%1T09:00:00+01:00", i));
    // Only the last record gets a later time, and it is expected as the first update row.
    in.updateRecords.back()[QStringLiteral("time")] = QStringLiteral("2026-03-09T10:11:12+01:00");
    const CommissioningReport r = makeCommissioningReport(in, numberedCatalogue());

    EXPECT_EQ(r.title, QStringLiteral("#1178"));
    ASSERT_EQ(r.facts.size(), 3u);
    EXPECT_EQ(r.facts[0].caption, QStringLiteral("#1179"));
    EXPECT_EQ(r.facts[0].value, in.name);
    EXPECT_EQ(r.facts[1].value, QStringLiteral("2026-03-02 09:30"));
    EXPECT_EQ(r.facts[2].caption, QStringLiteral("#454"));
    EXPECT_EQ(r.facts[2].value, QStringLiteral("With Ethernet Port"));   // list entries are never translated
    ASSERT_EQ(r.parameters.size(), 5u);
    const QStringList headings = {r.parameters[0].heading, r.parameters[1].heading, r.parameters[2].heading,
                                  r.parameters[3].heading, r.parameters[4].heading};
    EXPECT_EQ(headings, QStringList({"#454", "#406", "#415", "#426", "#431"}));
    EXPECT_EQ(r.parameters[1].rows[3].caption, QStringLiteral("#413"));
    EXPECT_EQ(r.parameters[1].rows[3].value, QStringLiteral("#1181"));   // the flag in the user's words
    EXPECT_EQ(r.parameters[4].rows[0].value, QStringLiteral("192.168.0.77"));
    EXPECT_EQ(r.parameters[4].rows[2].caption, QStringLiteral("#442"));
    EXPECT_EQ(r.parameters[4].rows[2].value, QStringLiteral("#1180 (192.168.0.1)"));
    EXPECT_EQ(r.images[0], QStringList({"bin/bank.bin", "17", "aa"}));
    EXPECT_EQ(r.images[1], QStringList({"bin/bankK.bin", "#1189", ""}));
    EXPECT_EQ(r.checksum.value, QStringLiteral("#1189"));
    // The five newest, newest first, results as the history words them.
    ASSERT_EQ(r.updates.size(), size_t(kReportedUpdates));
    // Seven records with results 0 to 6 give five rows, newest first: row 0 holds result 6 and row
    // 4 result 2, each filled into entry 1149, while the true read_back shows entry 1180, the same
    // entry the enabled gateway shows.
    EXPECT_EQ(r.updates[0], QStringList({"2026-03-09 10:11:12 +01:00", "COM4", "#1016", "#1180", "#1149 6"}));
    EXPECT_EQ(r.updates[4][4], QStringLiteral("#1149 2"));

    // A serial device: no Ethernet panel, as the parameter window shows it.
    in.values.setIndex(ParId::DeviceType, 0);
    in.updateRecords = {record("2026-03-01T09:00:00+01:00", 0)};
    in.bankK = {QStringLiteral("bin/bankK.bin"), 2048, QStringLiteral("bb")};
    // The stored 3537 differs from the 3536 the bytes give, so the row shows 3537 in decimal and
    // as eight hex digits, then the computed value after the not-equal sign.
    in.bankKChecksum = 3537;
    in.bankKSum = 3536;
    const CommissioningReport serial = makeCommissioningReport(in, numberedCatalogue());
    EXPECT_EQ(serial.parameters.size(), 4u);
    // Result 0 is worded by entry 1148 with no argument, unlike the entry 1149 wording of results
    // 2 to 6.
    EXPECT_EQ(serial.updates[0][4], QStringLiteral("#1148"));
    // A stored sum that the bytes do not give stands beside what they give.
    EXPECT_EQ(serial.checksum.value, QStringLiteral("3537 (0x00000dd1) \u2260 3536"));
}

TEST(ConfigurationTable, ARowOfTableAppliedGivesTheSameValues)
{
    ParGenSet set = ParGenSet::noFile();
    set.setIndex(ParId::Port0Baud, 3);
    set.setFlag(ParId::Port1Broadcast, true);
    set.setText(ParId::OffsetRegisters, QStringLiteral(" 0x10"));
    set.setIndex(ParId::Port1Parity, -1);   // no selection: an empty cell
    CsvDocument csv;
    csv.records = {{1, configurationTableHeader()}, {2, configurationTableRow(QStringLiteral("A"), set)}};
    const ConfigurationTable table = readConfigurationTable(csv);
    ASSERT_TRUE(table.problems.empty());
    ASSERT_EQ(table.entries.size(), 1u);
    EXPECT_FALSE(table.entries[0].stored[size_t(ParId::Port1Parity)].has_value());
    ParGenSet other = set;
    other.setIndex(ParId::Port0Baud, 0);
    other.setFlag(ParId::Port1Broadcast, false);
    other.setText(ParId::OffsetRegisters, QStringLiteral("5"));
    // other differs from set in exactly three values, so applying the row must restore those
    // three, and changedParameters from other counts them.
    const ParGenSet applied = applyTableEntry(other, table.entries[0]);
    EXPECT_EQ(applied, set);
    EXPECT_TRUE(changedParameters(set, applied).empty());
    EXPECT_EQ(changedParameters(other, applied).size(), 3u);
    // The offset " 0x10" is a number text the rules take; nothing fails.
    EXPECT_TRUE(checkTableEntry(applied, table.entries[0]).empty());
}

} // namespace
