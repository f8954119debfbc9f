/*
 * Tests IniDocument's round trip of text from other programs, its lookup of sections and keys in
 * any ASCII letter case, its trimming and unquoting of values, its reading of integers, and the
 * limits of ParseIniInteger. Each test parses text with IniDocument::Parse, reads or writes
 * through ReadString, ReadInteger, WriteString and WriteInteger, then compares the read results or
 * the Serialize output with literal text. Lines a write does not touch come back byte for byte,
 * comments and blank lines included. In every expectation here, lines the document writes end in
 * CR LF.
 */
#include "settings/ini_document.h"
#include "text/cp932_codec.h"

#include <gtest/gtest.h>
#include <string>

using pelorin::settings::IniDocument;
using pelorin::settings::ParseIniInteger;
using pelorin::text::Utf8ToCp932;

namespace {

// A file another program wrote: comments, blank lines, unknown sections and
// keys, odd spacing and letter case.
const std::string kForeignFile = "; written by another tool\r\n"
                                 "[Window]\r\n"
                                 "top = 40\r\n"
                                 "Colour=blue\r\n"
                                 "\r\n"
                                 "[Other]\r\n"
                                 "; keep me\r\n"
                                 "Key=  \"quoted\"  \r\n"
                                 "\r\n"
                                 "[MAIN]\r\n"
                                 "Call=JA1ABC\r\n"
                                 "\r\n";

} // namespace

TEST(IniDocument, ForeignFileKeepsEverythingButTheKeysWritten) {
    IniDocument doc = IniDocument::Parse(kForeignFile);
    // With no writes, serializing the parsed text must give back the exact input, including its
    // comments, spacing and line ends.
    EXPECT_EQ(doc.Serialize(), kForeignFile);

    // "Top" matches the existing "top" line; the rewritten line takes the written key's spelling
    // and loses the blanks around '='.
    doc.WriteInteger("Window", "Top", 25);     // replaced where it stands
    doc.WriteInteger("Window", "Left", 30);    // added at the end of its section
    doc.WriteString("Main", "Freq", "7020");   // section found whatever its case
    // The value holds backslash, r, backslash, n as four plain characters rather than line breaks,
    // so it is written exactly as given.
    doc.WriteString("Log", "Call", "A\\r\\n"); // a missing section goes at the end
    // Left goes after Colour but before the blank line that ends [Window]; Freq joins [MAIN] and
    // the header keeps its upper case.
    EXPECT_EQ(doc.Serialize(), "; written by another tool\r\n"
                               "[Window]\r\n"
                               "Top=25\r\n"
                               "Colour=blue\r\n"
                               "Left=30\r\n"
                               "\r\n"
                               "[Other]\r\n"
                               "; keep me\r\n"
                               "Key=  \"quoted\"  \r\n"
                               "\r\n"
                               "[MAIN]\r\n"
                               "Call=JA1ABC\r\n"
                               "Freq=7020\r\n"
                               "\r\n"
                               "[Log]\r\n"
                               "Call=A\\r\\n\r\n");
}

TEST(IniDocument, ReadsNamesWithoutCaseAndValuesWithoutBlanksOrQuotes) {
    const IniDocument doc = IniDocument::Parse("[main]\nCALL =  JA1ABC  \n"
                                               "Q1=\"a b\"\nQ2=' x '\nQ3=\"mixed'\n"
                                               "Q4=\"\"inner\"\"\n;Pass=commented\n"
                                               "[Empty]\n");
    // Key "CALL" matches "call", and the blanks around "  JA1ABC  " are trimmed away.
    EXPECT_EQ(doc.ReadString("Main", "call", "-"), "JA1ABC");
    EXPECT_EQ(doc.ReadString("MAIN", "Q1", "-"), "a b");
    // Blanks inside a matching pair of quotes survive, so ' x ' keeps both of its spaces.
    EXPECT_EQ(doc.ReadString("Main", "Q2", "-"), " x ");
    // A double quote and a single quote are not a pair, so both stay in the value.
    EXPECT_EQ(doc.ReadString("Main", "Q3", "-"), "\"mixed'");
    // Only the outer pair is removed, so ""inner"" reads as "inner" with its quotes.
    EXPECT_EQ(doc.ReadString("Main", "Q4", "-"), "\"inner\"");
    // A line that starts with ';' is a comment, so it holds no key named Pass.
    EXPECT_EQ(doc.ReadString("Main", "Pass", "-"), "-");
    // A section with no keys and a section that is absent both give the default.
    EXPECT_EQ(doc.ReadString("Empty", "Call", "dflt"), "dflt");
    EXPECT_EQ(doc.ReadString("Missing", "Call", "dflt"), "dflt");
}

TEST(IniDocument, JapaneseNamesFoldOnlyAsciiLetters) {
    // Names are passed as code page 932 bytes, the form the settings file holds.
    const std::string section = Utf8ToCp932("リンク");
    const std::string key = Utf8ToCp932("新ウィンドウ許可");
    IniDocument doc;
    doc.WriteInteger(section, key, 1);
    EXPECT_EQ(doc.ReadInteger(section, key, 0), 1);
    // Multi-byte names are written out unchanged, with no quoting or escaping.
    EXPECT_EQ(doc.Serialize(), "[" + section + "]\r\n" + key + "=1\r\n");

    // "ソ" is 83 5C and "ャ" is 83 83; folding the trail byte of "ャ" like a
    // letter must never make two different names equal. "\x83a" and "\x83A"
    // are the same lead byte with trail bytes 'a' and 'A'.
    doc.WriteString("S",
                    "\x83"
                    "a",
                    "lower");
    // A key that differs from the written one only in the letter case of a trail byte must not
    // match it.
    EXPECT_EQ(doc.ReadString("S",
                             "\x83"
                             "A",
                             "none"),
              "none");
    // The section "s" still matches "S", while the key's trail byte compared exactly still finds
    // the key written above.
    EXPECT_EQ(doc.ReadString("s",
                             "\x83"
                             "a",
                             "none"),
              "lower");
}

TEST(IniDocument, TenThousandByteValueSurvives) {
    // A value of 10000 bytes followed by END shows that neither the write nor the parse cuts a
    // long value short.
    const std::string value(10000, 'x');
    IniDocument doc;
    doc.WriteString("Log", "Comments", value + "END");
    const IniDocument back = IniDocument::Parse(doc.Serialize());
    EXPECT_EQ(back.ReadString("Log", "Comments", ""), value + "END");
}

TEST(IniDocument, LineBreaksInAValueCannotAddLines) {
    IniDocument doc;
    doc.WriteString("Main", "Pass", "x\r\n[Main]\nPass=stolen");
    const IniDocument back = IniDocument::Parse(doc.Serialize());
    // Each CR and each LF in the value becomes one space, so "\r\n" turns into two spaces and the
    // text cannot start a new [Main] line.
    EXPECT_EQ(back.ReadString("Main", "Pass", ""), "x  [Main] Pass=stolen");
}

TEST(IniDocument, IntegersAndTheirDefaults) {
    // The values cover padding, $ hex, 0x hex, trailing junk, an empty value, a quoted number,
    // overflow and an explicit plus sign.
    const IniDocument doc = IniDocument::Parse("[I]\nA=  -12\nB=$1F\nC=0x10\nD=12abc\nE=\n"
                                               "F=\"7\"\nG=99999999999\nH=$FFFFFFFF\nJ=+5\n");
    EXPECT_EQ(doc.ReadInteger("I", "A", 0), -12);
    EXPECT_EQ(doc.ReadInteger("I", "B", 0), 31);
    EXPECT_EQ(doc.ReadInteger("I", "C", 0), 16);
    // "12abc" is not wholly a number, so the default 77 comes back instead of 12.
    EXPECT_EQ(doc.ReadInteger("I", "D", 77), 77);
    EXPECT_EQ(doc.ReadInteger("I", "E", 77), 77);
    EXPECT_EQ(doc.ReadInteger("I", "F", 0), 7);
    // 99999999999 does not fit in 32 bits, so the default is returned.
    EXPECT_EQ(doc.ReadInteger("I", "G", 77), 77);
    // $FFFFFFFF is taken as a 32-bit pattern and reads as -1.
    EXPECT_EQ(doc.ReadInteger("I", "H", 0), -1);
    EXPECT_EQ(doc.ReadInteger("I", "J", 0), 5);
    EXPECT_EQ(doc.ReadInteger("I", "Missing", 25), 25);
}

// Files from other editors: a UTF-8 byte order mark, and any of the three
// line ends. Every key must be found, the first section's included.
TEST(IniDocument, FilesFromOtherEditors) {
    // The UTF-8 cases hold the same place name in UTF-8, and it must still read back as this code
    // page 932 form.
    const std::string tokyo = Utf8ToCp932("東京都");
    struct Case {
        const char* name;
        std::string content;
    } const cases[] = {
        {"CR LF", "[Window]\r\nWidth=900\r\n[Main]\r\nQth=" + tokyo + "\r\nPass=pw\r\n"},
        {"LF", "[Window]\nWidth=900\n[Main]\nQth=" + tokyo + "\nPass=pw\n"},
        {"CR alone", "[Window]\rWidth=900\r[Main]\rQth=" + tokyo + "\rPass=pw"},
        {"mixed", "[Window]\rWidth=900\n[Main]\r\nQth=" + tokyo + "\n\rPass=pw\r"},
        {"UTF-8 with mark",
         "\xEF\xBB\xBF[Window]\r\nWidth=900\r\n[Main]\r\nQth=東京都\r\nPass=pw\r\n"},
        {"UTF-8 with mark, CR alone",
         "\xEF\xBB\xBF[Window]\rWidth=900\r[Main]\rQth=東京都\rPass=pw\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniDocument doc = IniDocument::Parse(c.content);
        EXPECT_EQ(doc.ReadInteger("Window", "Width", 0), 900);
        EXPECT_EQ(doc.ReadString("Main", "Qth", ""), tokyo);
        EXPECT_EQ(doc.ReadString("Main", "Pass", ""), "pw");
        // Written back as code page 932 with CR LF, with no second [Window].
        doc.WriteInteger("Window", "Width", 800);
        const std::string out = doc.Serialize();
        // The output starts with [Window] in every case, so a byte order mark in the input is not
        // written back and the first section is found.
        EXPECT_TRUE(out.starts_with("[Window]\r\nWidth=800\r\n")) << out;
        // The search starts at offset 1, so only a second [Window] can be found.
        EXPECT_EQ(out.find("[Window]", 1), std::string::npos);
        EXPECT_NE(out.find("Qth=" + tokyo + "\r\n"), std::string::npos);
    }
}

TEST(IniDocument, LineBreaksInNamesCannotAddLines) {
    IniDocument doc;
    doc.WriteString("S\rT", "K\nL", "v");
    // The CR in the section name and the LF in the key each become one space.
    EXPECT_EQ(doc.Serialize(), "[S T]\r\nK L=v\r\n");
    // Parsing and serializing again gives the same text, so the replaced names are stable.
    EXPECT_EQ(IniDocument::Parse(doc.Serialize()).Serialize(), doc.Serialize());
}

TEST(ParseIniInteger, LeadingZerosDoNotCountTowardsTheLength) {
    struct Case {
        const char* text;
        std::int32_t value;
    } const cases[] = {
        {"00000000833", 833},  {"-00000000000000833", -833}, {"000000000000", 0},
        {"$00000000001F", 31}, {"0x000000000010", 16},       {"002147483647", 2147483647},
    };
    // Leading zeros are skipped before the length limit applies: "002147483647" has 12 characters
    // but still fits.
    for (const Case& c : cases)
        EXPECT_EQ(ParseIniInteger(c.text), c.value) << c.text;
    // Still too large once the zeros are gone.
    EXPECT_FALSE(ParseIniInteger("0002147483648").has_value());
    // With its zeros gone, $000100000000 is 2^32, one past the largest 32-bit pattern.
    EXPECT_FALSE(ParseIniInteger("$000100000000").has_value());
    // ReadInteger follows the same rule and reads the zero-padded width.
    EXPECT_EQ(IniDocument::Parse("[Window]\nWidth=00000000833\n").ReadInteger("Window", "Width", 5),
              833);
}

TEST(ParseIniInteger, RejectsWhatIsNotAWholeNumber) {
    // "0x123456789" has nine hex digits, which is more than 32 bits can hold.
    for (const char* text :
         {"", " ", "-", "$", "0x", "1 2", "1.5", "$G", "0x123456789", "2147483648", "--1"})
        EXPECT_FALSE(ParseIniInteger(text).has_value()) << text;
    // The lowest 32-bit value is accepted, although its magnitude is one more than the largest
    // positive value.
    EXPECT_EQ(ParseIniInteger("-2147483648"), -2147483648LL);
}
