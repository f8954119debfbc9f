/*
 * Tests ReadProgramSettings and WriteProgramSettings on IniDocument text. Missing sections and
 * out-of-range values read as the ProgramSettings defaults. A write compares the current settings
 * with the loaded ones and only writes sections that differ, so unchanged sections keep their
 * text, even a form like Model=0001. Changed sections are added after the existing ones and read
 * back equal.
 */
#include "settings/program_settings.h"

#include <gtest/gtest.h>

namespace pelorin::settings {
namespace {

TEST(ProgramSettingsTest, AFileWithoutTheSectionsGivesTheDefaults) {
    const IniDocument ini = IniDocument::Parse("[Window]\r\nTop=25\r\n[Main]\r\nCall=JA1ABC\r\n");
    // Window and Main are not sections these settings use, so nothing is read and every field
    // keeps its default.
    EXPECT_EQ(ReadProgramSettings(ini), ProgramSettings{});
    const ProgramSettings defaults;
    EXPECT_EQ(defaults.rig.model, 2);
    EXPECT_EQ(defaults.rig.port, "localhost:4532");
    EXPECT_EQ(defaults.rig.timeoutMs, 1000);
    EXPECT_FALSE(defaults.wsjtx.enabled);
    EXPECT_EQ(defaults.wsjtx.address, "127.0.0.1");
    EXPECT_EQ(defaults.wsjtx.port, 2237);
    EXPECT_EQ(defaults.spotting.dupMinutes, 10);
}

TEST(ProgramSettingsTest, ReadsEverySection) {
    const IniDocument ini = IniDocument::Parse(
        "[Rig]\r\nModel=1035\r\nPort=/dev/ttyUSB0\r\nSpeed=38400\r\nTimeoutMs=2000\r\nFollow=1\r\n"
        "[WSJTX]\r\nEnabled=1\r\nAddress=224.0.0.73\r\nPort=2238\r\n"
        "[Service]\r\nURL=https://kumovi.example\r\n[Spotting]\r\nDupMinutes=0\r\n");
    const ProgramSettings s = ReadProgramSettings(ini);
    // Follow=1 reads as true; the other Rig fields take the numbers and text as written.
    EXPECT_EQ(s.rig, (RigSettings{1035, "/dev/ttyUSB0", 38400, 2000, true}));
    EXPECT_EQ(s.wsjtx, (WsjtxSettings{true, "224.0.0.73", 2238}));
    EXPECT_EQ(s.service.url, "https://kumovi.example");
    // DupMinutes=0 is accepted, so zero is inside its range while -5 below is not.
    EXPECT_EQ(s.spotting.dupMinutes, 0);
}

TEST(ProgramSettingsTest, OutOfRangeValuesReadAsTheDefault) {
    // Model 0, Speed -1, TimeoutMs 0, a Port above 65535 and DupMinutes -5 are each out of range
    // and give their defaults.
    const IniDocument ini = IniDocument::Parse(
        "[Rig]\r\nModel=0\r\nSpeed=-1\r\nTimeoutMs=0\r\n[WSJTX]\r\nPort=70000\r\n"
        "[Spotting]\r\nDupMinutes=-5\r\n");
    EXPECT_EQ(ReadProgramSettings(ini), ProgramSettings{});
}

TEST(ProgramSettingsTest, AnUnchangedModelWritesNothing) {
    const std::string text = "[Window]\r\nTop=25\r\n[Rig]\r\nModel=0001\r\nFollow=  1\r\n";
    IniDocument ini = IniDocument::Parse(text);
    const ProgramSettings loaded = ReadProgramSettings(ini);
    // Passing the loaded settings as both current and loaded means no section differs, so nothing
    // may be written.
    WriteProgramSettings(loaded, loaded, ini);
    // Model=0001 and "Follow=  1" stay exactly as they were, rather than being rewritten in a
    // canonical form.
    EXPECT_EQ(ini.Serialize(), text);
}

TEST(ProgramSettingsTest, AChangedSectionIsWrittenAfterTheOthersAndReadsBack) {
    IniDocument ini = IniDocument::Parse("[Window]\r\nTop=25\r\n[Main]\r\nCall=JA1ABC\r\n");
    const ProgramSettings loaded = ReadProgramSettings(ini);
    ProgramSettings now = loaded;
    now.wsjtx.enabled = true;
    now.service.url = "http://kumovi.example:8080";
    WriteProgramSettings(now, loaded, ini);
    // A changed section is written whole: Address and Port appear at their defaults although only
    // Enabled changed, and the unchanged Rig and Spotting sections are not written.
    EXPECT_EQ(ini.Serialize(), "[Window]\r\nTop=25\r\n[Main]\r\nCall=JA1ABC\r\n"
                               "[WSJTX]\r\nEnabled=1\r\nAddress=127.0.0.1\r\nPort=2237\r\n"
                               "[Service]\r\nURL=http://kumovi.example:8080\r\n");
    EXPECT_EQ(ReadProgramSettings(IniDocument::Parse(ini.Serialize())), now);
}

} // namespace
} // namespace pelorin::settings
