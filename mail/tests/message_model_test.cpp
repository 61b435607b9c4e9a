/*
 * Unit tests for the mail message model, run under GoogleTest. Most tests fill the fields of a
 * TMxMessage and call BuildHeaders, which returns a fresh header list, or they fill RawHeaders and
 * call ApplyHeaders, which sets the fields from those lines. Other tests cover the parts
 * collection, the MIME boundary stack, the boundary generator and encoded-word decoding. Tests
 * that check the Date header install a ManualClock through ScopedClock for their own scope. Part
 * totals are read only after RecountParts. Attachment tests create real files so they can see
 * whether a part deletes its file.
 */
#include "MessageModelChecks.h"
#include "mail/MxDates.h"
#include "mail/MxExceptions.h"
#include "mail/MxMessage.h"
#include "mail/MxMessageCoder.h"
#include "mail/MxMessageCoderMIME.h"
#include "mail/MxMessageParts.h"
#include "mail/MxTempFiles.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <unistd.h>

using namespace mail;
using mailtest::CountNamed;
using mailtest::ExpectBarePartRefused;
using mailtest::ExpectNewMessageDefaults;

namespace {

// Collects the header names in order, so tests can compare whole layouts. A line that starts with
// a space or tab continues a folded header and is skipped. The name is the text before the first
// colon; a line without a colon yields the whole line, because find returns npos.
std::vector<AnsiString> Names(const TMxHeaderList& AHeaders) {
    std::vector<AnsiString> names;
    for (int i = 0; i < AHeaders.Count(); ++i) {
        const AnsiString line = AHeaders[i];
        if (line[0] != ' ' && line[0] != '\t') names.push_back(line.substr(0, line.find(':')));
    }
    return names;
}

// A file that exists for the test's lifetime (unless a test lets it go).
struct ScratchFile {
    // Takes a fresh name from MakeTempFileName and writes the given bytes to it. The file is
    // closed when the temporary stream dies at the end of the statement, so the data is on disk
    // before the constructor returns.
    explicit ScratchFile(const std::string& AData = "data") : Path(MakeTempFileName()) {
        std::ofstream(Path, std::ios::binary) << AData;
    }
    // std::filesystem::remove returns false for a file that no longer exists, so this is harmless
    // after an attachment has already deleted the file.
    ~ScratchFile() { std::filesystem::remove(Path); }
    AnsiString Path;
};

} // namespace

TEST(MxMessage, BuildHeadersWritesTheSetValuesInOrder) {
    // A fixed clock makes the Date value predictable. The last check compares the header with
    // clock.Now(), so while scoped lives the message is expected to take the time from this clock.
    ManualClock clock(EncodeDate(2024, 3, 5) + EncodeTime(14, 30, 0, 0));
    ScopedClock scoped(clock);

    // A message with nothing set still gets four headers: a type, the MIME version, the transfer
    // encoding and a Date stamp.
    TMxMessage bare;
    // A body standing alone always says what it is and how it travels.
    EXPECT_EQ(Names(*bare.BuildHeaders()),
              (std::vector<AnsiString>{"Content-Type", "MIME-Version", "Content-Transfer-Encoding",
                                       "Date"}));

    TMxMessage msg;
    msg.From()->SetText("Dornwick <alerts@shop.example>");
    msg.Subject = "Alerts";
    msg.Recipients()->SetAddressText("a@x.example, b@x.example");
    msg.CCList()->SetAddressText("c@x.example");
    // Bcc is filled in, yet no Bcc name appears in the expected layout below, so blind copies are
    // never written into the built block.
    msg.BccList()->SetAddressText("hidden@x.example");
    msg.NewsGroups()->Add("alt.test");
    msg.Sender()->SetText("s@x.example");
    msg.ReplyTo()->SetAddressText("r@x.example");
    msg.Organization = "Shop";
    msg.ReceiptRecipient()->SetText("n@x.example");
    msg.References = "<1@x>";
    // A Message-Id is set here, but the expected layout has no Message-Id line either.
    msg.MessageId = "<2@x>";
    msg.Priority = TMxMessagePriority::mpHigh;
    msg.ExtraHeaders()->Add("X-Mailer: test");
    // Extra headers are added after everything else as given, so this block ends with a second
    // Subject line after X-Mailer.
    msg.ExtraHeaders()->Add("Subject: second");
    const auto headers = msg.BuildHeaders();
    EXPECT_EQ(Names(*headers),
              (std::vector<AnsiString>{"From", "Subject", "To", "Cc", "Newsgroups", "Content-Type",
                                       "MIME-Version", "Content-Transfer-Encoding", "Sender",
                                       "Reply-To", "Organization", "Disposition-Notification-To",
                                       "References", "Date", "X-Priority", "X-Mailer", "Subject"}));
    // The display name is written in double quotes in front of the angle-bracketed address.
    EXPECT_EQ(headers->ValueOf("From"), "\"Dornwick\" <alerts@shop.example>");
    EXPECT_EQ(headers->ValueOf("To"), "a@x.example, b@x.example");
    EXPECT_EQ(headers->ValueOf("Date"), DateTimeToRfc822(clock.Now()));
    // mpHigh maps to "2". The next test covers the other levels.
    EXPECT_EQ(headers->ValueOf("X-Priority"), "2");
}

TEST(MxMessage, XPriorityNamesEveryLevelButNormal) {
    const std::vector<std::pair<TMxMessagePriority, AnsiString>> cases = {
        {TMxMessagePriority::mpHighest, "1"}, {TMxMessagePriority::mpHigh, "2"},
        {TMxMessagePriority::mpNormal, ""},   {TMxMessagePriority::mpLow, "4"},
        {TMxMessagePriority::mpLowest, "5"},
    };
    for (const auto& [priority, text] : cases) {
        TMxMessage msg;
        msg.Priority = priority;
        const auto headers = msg.BuildHeaders();
        // The line must be present exactly when a value is expected, so mpNormal writes no
        // X-Priority line at all, not an empty one.
        EXPECT_EQ(headers->FindName("X-Priority") >= 0, !text.empty()) << text;
        EXPECT_EQ(headers->ValueOf("X-Priority"), text);
    }
}

TEST(MxMessage, ContentTypeFollowsThePartsAndTheCharSet) {
    // Base is used for the alternative and mixed boundaries, and Related for the related one. The
    // exact strings come from the generator, so the expected values are built from it, not typed
    // out.
    const TMxBoundaries& b = MIMEBoundaries();
    ScratchFile file;
    struct Case {
        const char* Name;
        AnsiString ContentType;
        AnsiString CharSet;
        int Texts;
        int Attachments;
        AnsiString RelatedId;
        AnsiString Expected;
        // Every case expects MIME-Version 1.0. The UU tests further down cover the absence of MIME
        // headers.
        bool MimeVersion;
    };
    const std::vector<Case> cases = {
        // A body standing alone is given its type, and the character set of
        // its bytes when none is set.
        {"charset alone", "", "utf-8", 0, 0, "", "text/plain; charset=\"utf-8\"", true},
        {"type and charset", "text/plain", "utf-8", 0, 0, "", "text/plain; charset=\"utf-8\"",
         true},
        {"nothing", "", "", 0, 0, "", "text/plain; charset=\"us-ascii\"", true},
        {"text parts", "", "", 2, 0, "", "multipart/alternative; boundary=\"" + b.Base + "\"",
         true},
        {"attachment", "text/plain", "", 1, 1, "", "multipart/mixed; boundary=\"" + b.Base + "\"",
         true},
        {"related", "", "", 0, 1, "<img1>",
         "multipart/related; type=\"multipart/alternative\"; boundary=\"" + b.Related + "\"", true},
    };
    for (const Case& c : cases) {
        TMxMessage msg;
        msg.ContentType = c.ContentType;
        msg.CharSet = c.CharSet;
        // A part joins the collection through its constructor. The pointer is owned by msg.Parts()
        // and is never deleted here.
        for (int i = 0; i < c.Texts; ++i)
            new TMxText(msg.Parts());
        for (int i = 0; i < c.Attachments; ++i)
            (new TMxAttachment(msg.Parts(), file.Path))->SetContentID(c.RelatedId);
        // Built twice, as for a second recipient: the value must not grow.
        msg.BuildHeaders();
        const auto headers = msg.BuildHeaders();
        // Worked cases: "charset alone" has no type and "utf-8", which becomes text/plain with
        // that set. "nothing" becomes us-ascii, because an empty body has no non-ASCII bytes.
        // "attachment" sets text/plain, but one text part plus one attachment override it with
        // multipart/mixed.
        EXPECT_EQ(headers->ValueOf("Content-Type"), c.Expected) << c.Name;
        EXPECT_EQ(headers->ValueOf("MIME-Version"), c.MimeVersion ? "1.0" : "") << c.Name;
    }
}

TEST(MxMessage, UULayoutRefusesTextPartsAndWritesNoMIMEHeaders) {
    ScratchFile file;
    TMxMessage msg;
    // Choosing UU also switches the attachment encoder name to "UUE".
    msg.SetEncoding(TMxMessageEncoding::meUU);
    EXPECT_EQ(msg.AttachmentEncoding(), "UUE");
    msg.ContentType = "text/plain";
    new TMxAttachment(msg.Parts(), file.Path);
    const auto headers = msg.BuildHeaders();
    // The ContentType set two lines above is not written, because a UU message carries no MIME
    // headers.
    EXPECT_EQ(headers->FindName("Content-Type"), -1);
    EXPECT_EQ(headers->FindName("MIME-Version"), -1);

    // Adding one text part is enough to make the next build throw.
    new TMxText(msg.Parts());
    try {
        msg.BuildHeaders();
        // ADD_FAILURE records the missing exception without leaving the test, so the following
        // statements still run.
        ADD_FAILURE() << "a UU message took a text part";
    } catch (const EMxMessageException& e) {
        EXPECT_STREQ(e.what(), "Invalid Encoding. UU only allows Body and Attachments");
    }
}

TEST(MxMessage, UseNowForDateAndTheDateStamp) {
    ManualClock clock(EncodeDate(2024, 3, 5) + EncodeTime(9, 0, 0, 0));
    ScopedClock scoped(clock);
    TMxMessage msg;
    // A new message follows the clock by default.
    EXPECT_TRUE(msg.UseNowForDate());
    // Turning the clock off stamps Date with the current clock time, which the next check shows.
    msg.SetUseNowForDate(false);
    EXPECT_EQ(msg.Date, clock.Now());
    // Moves the clock forward, so any new stamp would differ from the 9:00 one.
    clock.Advance(3600 * 1000);
    // This call has the same value as before, so it makes no new stamp. The header built next
    // still shows 9:00, not the advanced time.
    msg.SetUseNowForDate(false); // unchanged: no new stamp
    EXPECT_EQ(msg.BuildHeaders()->ValueOf("Date"),
              DateTimeToRfc822(EncodeDate(2024, 3, 5) + EncodeTime(9, 0, 0, 0)));
    // Clear restores the default, and the built Date follows the clock again.
    msg.Clear();
    EXPECT_TRUE(msg.UseNowForDate());
    EXPECT_EQ(msg.BuildHeaders()->ValueOf("Date"), DateTimeToRfc822(clock.Now()));
    // Going back to the clock drops the stamp.
    msg.SetUseNowForDate(false);
    // Switching back to true sets Date to 0, so no old stamp stays behind.
    msg.SetUseNowForDate(true);
    EXPECT_EQ(msg.Date, 0);
}

TEST(MxMessage, AttachmentEncodingMustBeRegistered) {
    TMxMessage msg;
    try {
        // The name is looked up in the registered encoder list. An unknown name throws
        // EMxException with the name in the message.
        msg.SetAttachmentEncoding("BinHex");
        ADD_FAILURE() << "took an unknown encoder";
    } catch (const EMxException& e) {
        EXPECT_STREQ(e.what(), "Message encoder not found: BinHex");
    }
    // A failed set leaves the previous encoder, MIME, in place.
    EXPECT_EQ(msg.AttachmentEncoding(), "MIME");
    // The lowercase name finds the same registered entry as "XXE", so the lookup ignores case.
    msg.SetAttachmentEncoding("xxe");
    EXPECT_EQ(msg.Parts()->MessageEncoderInfo(), TMxMessageEncoderList::FindEncoder("XXE"));
}

TEST(MxMessageParts, OnlyTextsAndAttachmentsCanBeMadeAndTheyAreCounted) {
    ScratchFile file;
    TMxMessage msg;
    try {
        // Add() would make the abstract base part, and the collection throws instead of creating
        // it.
        msg.Parts()->Add();
        ADD_FAILURE() << "made the abstract part";
    } catch (const EMxCanNotCreateMessagePart& e) {
        EXPECT_STREQ(e.what(), "TMxMessagePart can not be created.  Use descendant classes. ");
    }
    EXPECT_EQ(msg.Parts()->Count(), 0);
    new TMxText(msg.Parts());
    new TMxAttachment(msg.Parts(), file.Path);
    (new TMxAttachment(msg.Parts(), file.Path))->SetContentID("<a>");
    // The totals are updated only by RecountParts. Reading them before this call would not show
    // the three new parts.
    msg.RecountParts();
    EXPECT_EQ(msg.Parts()->TextPartTotal(), 1);
    // AttachmentTotal counts both attachments, the related one included. RelatedAttachmentTotal
    // counts only the one with a content ID.
    EXPECT_EQ(msg.Parts()->AttachmentTotal(), 2);
    EXPECT_EQ(msg.Parts()->RelatedAttachmentTotal(), 1);
}

TEST(MxMessageParts, AttachmentDeletesItsFileOnlyWhenAsked) {
    // Runs once keeping the file and once deleting it. Each pass uses its own ScratchFile.
    for (const bool remove : {false, true}) {
        ScratchFile file;
        {
            TMxMessage msg;
            auto* attachment = new TMxAttachment(msg.Parts(), file.Path);
            // The attachment name defaults to the file name part of the path, without the
            // directories.
            EXPECT_EQ(attachment->AttachmentName, FileNamePart(file.Path));
            attachment->DeleteDataFile = remove;
        }
        // The file must still exist when deletion was not asked for, and must be gone when it was.
        EXPECT_EQ(std::filesystem::exists(file.Path), !remove);
    }
}

TEST(MxMessage, ApplyHeadersReadsBackWhatBuildHeadersWrote) {
    TMxMessage sent;
    sent.From()->SetText("Zoë Brandt <zoe@x.example>");
    sent.Subject = "Überfällig: Auftrag 12";
    sent.Recipients()->SetAddressText("a@x.example, \"Bé\" <b@x.example>");
    sent.Organization = "Grüne Werkstatt";
    sent.Priority = TMxMessagePriority::mpLow;
    sent.Date = EncodeDate(2024, 3, 5) + EncodeTime(9, 15, 30, 0);
    const auto headers = sent.BuildHeaders();
    // rfind with position 0 can only match at the start, so this checks that the non-ASCII subject
    // is written as a UTF-8 encoded word.
    EXPECT_EQ(headers->ValueOf("Subject").rfind("=?UTF-8?", 0), 0u) << headers->Text();

    TMxMessage read;
    // The read side gets a copy of the built lines, so the two messages share no header list.
    read.RawHeaders()->Assign(headers.get());
    read.ApplyHeaders();
    EXPECT_EQ(read.From()->GetText(), sent.From()->GetText());
    EXPECT_EQ(read.Subject, sent.Subject);
    EXPECT_EQ(read.Recipients()->GetAddressText(), sent.Recipients()->GetAddressText());
    EXPECT_EQ(read.Organization, sent.Organization);
    EXPECT_EQ(read.Priority, TMxMessagePriority::mpLow);
    // Date is compared to within 1/86400, one second when the value counts in days, because the
    // header text keeps whole seconds only.
    EXPECT_LT(std::abs(static_cast<double>(read.Date - sent.Date)), 1.0 / 86400);
}

TEST(MxMessage, ApplyHeadersPriority) {
    const std::vector<std::pair<std::vector<AnsiString>, TMxMessagePriority>> cases = {
        {{"Priority: urgent"}, TMxMessagePriority::mpHigh},
        {{"Priority: non-urgent"}, TMxMessagePriority::mpLow},
        {{"Priority: non-priority"}, TMxMessagePriority::mpLow},
        {{"X-Priority: 1 (Highest)"}, TMxMessagePriority::mpHighest},
        {{"X-Priority: 9"}, TMxMessagePriority::mpLowest},
        {{"X-Priority: high"}, TMxMessagePriority::mpNormal},
        {{}, TMxMessagePriority::mpNormal},
        {{"Priority: normal", "X-Priority: 1"}, TMxMessagePriority::mpNormal},
    };
    for (const auto& [lines, priority] : cases) {
        TMxMessage msg;
        for (const AnsiString& line : lines)
            msg.RawHeaders()->Add(line);
        msg.ApplyHeaders();
        // The last raw line, or "none" for the empty case, labels a failing case.
        EXPECT_EQ(msg.Priority, priority) << (lines.empty() ? "none" : lines.back());
    }
}

TEST(MxMessage, ApplyHeadersKeepsTheBoundaryAsWritten) {
    const std::vector<std::tuple<AnsiString, AnsiString, AnsiString>> cases = {
        {"multipart/mixed; boundary=\"AbC=_x\"", "AbC=_x", ""},
        {"multipart/mixed; boundary=AbC; charset=utf-8", "AbC", "UTF-8"},
        {"multipart/mixed;\r\n\tBOUNDARY=Qz", "Qz", ""},
        {"text/plain; name=\"boundary=x\"", "", ""},
        {"text/plain; charset=\"iso-8859-1\"", "", "ISO-8859-1"},
    };
    for (const auto& [contentType, boundary, charSet] : cases) {
        TMxMessage msg;
        msg.RawHeaders()->SetValueOf("Content-Type", contentType);
        msg.ApplyHeaders();
        // The boundary keeps its case and loses its quotes. The character set, in contrast, is
        // upper-cased.
        EXPECT_EQ(msg.BoundaryStack()->Boundary(), boundary) << contentType;
        EXPECT_EQ(msg.CharSet, charSet) << contentType;
    }
}

TEST(MxMIMEBoundary, StackPushesNewBoundariesOnlyAndIsBounded) {
    TMxMIMEBoundary stack;
    stack.Push("Outer");
    // The same boundary in another case does not grow the stack. It only marks the top as seen
    // again.
    stack.Push("OUTER");
    EXPECT_TRUE(stack.SameBoundaryAgain());
    EXPECT_EQ(stack.Count(), 1);
    stack.Push("Inner");
    EXPECT_FALSE(stack.SameBoundaryAgain());
    EXPECT_EQ(stack.Boundary(), "Inner");
    stack.Pop();
    EXPECT_EQ(stack.Boundary(), "Outer");
    // Outer is already on the stack, so this loop fills it to exactly MxMaxBoundaryDepth entries.
    // For example, with a depth of 4 it pushes b1 to b3.
    for (int i = 1; i < MxMaxBoundaryDepth; ++i)
        stack.Push("b" + std::to_string(i));
    // One push past the limit throws, and the count stays at the limit.
    EXPECT_THROW(stack.Push("one too many"), EMxMessageException);
    EXPECT_EQ(stack.Count(), MxMaxBoundaryDepth);
}

TEST(MIMEBoundaries, ShapeOfEveryBoundary) {
    std::set<std::size_t> places;
    auto check = [&](const TMxBoundaries& b) {
        // Base is 34 characters long. Alternative adds one lowercase letter in front of it, and
        // Related adds one uppercase letter in front of Alternative, so Related is 36 characters
        // long.
        ASSERT_EQ(b.Base.size(), 34u);
        EXPECT_EQ(b.Alternative.substr(1), b.Base);
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(b.Alternative[0])));
        EXPECT_EQ(b.Related.substr(1), b.Alternative);
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(b.Related[0])));
        const std::size_t at = b.Base.find("=_");
        ASSERT_NE(at, AnsiString::npos) << b.Base;
        // The "=_" pair must lie entirely inside the 34 characters: at 32 it fills the last two
        // places.
        EXPECT_LE(at, 32u);
        places.insert(at);
        for (std::size_t i = 0; i < b.Base.size(); ++i) {
            if (i == at || i == at + 1) continue;
            // Apart from the "=_" pair, every character must be a letter or a digit.
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(b.Base[i]))) << b.Base;
        }
    };
    check(MIMEBoundaries());
    // 200 seeded sets plus the default set are checked. Each one records where its "=_" pair sits.
    for (std::uint32_t seed = 0; seed < 200; ++seed)
        check(MakeMIMEBoundaries(seed));
    // More than 20 distinct positions across the 201 sets shows that the pair's place varies with
    // the seed.
    EXPECT_GT(places.size(), 20u);
    EXPECT_NE(MakeMIMEBoundaries(1).Base, MakeMIMEBoundaries(2).Base);
}

TEST(DecodeMessageHeader, UTF8WordsBesideTheOthers) {
    const std::vector<std::pair<AnsiString, AnsiString>> cases = {
        {"=?UTF-8?Q?caf=C3=A9?=", "caf\xc3\xa9"},
        {"a =?UTF-8?B?w6k=?= =?utf-8?q?=C3=A9_x?= b", "a \xc3\xa9\xc3\xa9 x b"},
        {"=?ISO-8859-1?Q?a?= plain", "a plain"},
        {"=?UTF-8?Q?open", "=?UTF-8?Q?open"},
        {"x =?UTF-8?", "x =?UTF-8?"},
        {"=?UTF-8?B?!!!?=", "=?UTF-8?B?!!!?="},
        {"no words", "no words"},
    };
    for (const auto& [text, decoded] : cases)
        EXPECT_EQ(DecodeMessageHeader(text), decoded) << text;
}

namespace {

TEST(MxMessage, DefaultsAndEncodings) {
    TMxMessage msg;
    ExpectNewMessageDefaults(msg);

    try {
        msg.SetAttachmentEncoding("NOSUCH");
        FAIL() << "no error";
    } catch (const EMxException& e) {
        // Only the start of the message is checked here. StartsClearWithMimeDefaults checks it in
        // full.
        EXPECT_NE(AnsiString(e.what()).find("Message encoder not found"), AnsiString::npos)
            << e.what();
    }
    EXPECT_EQ(msg.AttachmentEncoding(), "MIME");
}

TEST(MxMessage, SettersCopyTheGivenObjects) {
    TMxMessage msg;
    TMxEMailAddressList list;
    list.SetAddressText("a@x.example, b@y.example");
    TMxEMailAddressItem item;
    item.SetText("Joe <j@x.example>");
    TStringList lines;
    lines.Add("one");
    TStringList extra;
    extra.Add("X-A: 1");
    msg.SetRecipients(&list);
    msg.SetCCList(&list);
    msg.SetBccList(&list);
    msg.SetReplyTo(&list);
    msg.SetFrom(&item);
    msg.SetSender(&item);
    msg.SetReceiptRecipient(&item);
    msg.SetBody(&lines);
    msg.SetNewsGroups(&lines);
    msg.SetExtraHeaders(&extra);
    // Every source object is cleared or changed after handing it over. The checks below show that
    // the message kept its own copies.
    list.Clear();
    item.SetText("other@z.example");
    lines.Clear();
    extra.Clear();
    for (TMxEMailAddressList* l : {msg.Recipients(), msg.CCList(), msg.BccList(), msg.ReplyTo()})
        EXPECT_EQ(l->GetAddressText(), "a@x.example, b@y.example");
    for (TMxEMailAddressItem* i : {msg.From(), msg.Sender(), msg.ReceiptRecipient()})
        EXPECT_EQ(i->GetText(), "Joe <j@x.example>");
    EXPECT_EQ(msg.Body()->Count(), 1);
    EXPECT_EQ(msg.NewsGroups()->Count(), 1);
    EXPECT_EQ(msg.ExtraHeaders()->Count(), 1);
}


TEST(MxMessageParts, PartsCountAndBasePartIsRefused) {
    TMxMessage msg;
    ExpectBarePartRefused(msg);

    TStringList lines;
    lines.Add("hello");
    // The text part copies the given lines into its own body.
    auto* text = new TMxText(msg.Parts(), &lines);
    EXPECT_EQ(text->Body()->Count(), 1);
    // The path need not exist; creating the part does not open the file.
    new TMxAttachment(msg.Parts(), "/tmp/dir/report.pdf");
    auto* related = new TMxAttachment(msg.Parts(), "/tmp/logo.png");
    related->SetContentID("<logo>");
    // Items is indexed in the order the parts were added, so index 1 is the first attachment. Only
    // the file name is kept from the path.
    EXPECT_EQ(static_cast<TMxAttachment*>(msg.Parts()->Items(1))->AttachmentName, "report.pdf");
    msg.RecountParts();
    EXPECT_EQ(msg.Parts()->TextPartTotal(), 1);
    EXPECT_EQ(msg.Parts()->AttachmentTotal(), 2);
    EXPECT_EQ(msg.Parts()->RelatedAttachmentTotal(), 1);

    // A part made with a null collection stands on its own, outside any message.
    TMxText copy(nullptr);
    copy.Assign(text);
    EXPECT_EQ(copy.Body()->Text(), text->Body()->Text());

    // A UU message takes a body and attachments, nothing else.
    msg.SetEncoding(TMxMessageEncoding::meUU);
    try {
        msg.BuildHeaders();
        FAIL() << "no error";
    } catch (const EMxMessageException& e) {
        EXPECT_STREQ(e.what(), "Invalid Encoding. UU only allows Body and Attachments");
    }
    // Deleting the part takes it out of msg.Parts(), so the text part no longer blocks the UU
    // build.
    delete text;                                           // leaves the collection
    // The related attachment alone still makes the UU build throw.
    EXPECT_THROW(msg.BuildHeaders(), EMxMessageException); // the related attachment
    // With an empty content ID the attachment counts as a plain one, which UU accepts.
    related->SetContentID("");
    EXPECT_NO_THROW(msg.BuildHeaders());
}

TEST(MxMessageParts, AttachmentWithoutAMessageDeletesItsFileOnlyWhenAsked) {
    char path[] = "/tmp/mail_attachXXXXXX";
    // mkstemp creates a uniquely named file from the XXXXXX template and opens it. Only the name
    // is needed, so the descriptor is closed at once.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    { TMxAttachment keep(nullptr, path); }
    EXPECT_EQ(access(path, F_OK), 0);
    {
        TMxAttachment drop(nullptr, path);
        // With DeleteDataFile set, destruction removes the file, and access then fails.
        drop.DeleteDataFile = true;
    }
    EXPECT_NE(access(path, F_OK), 0);
}

TEST(MxMessage, PriorityHeader) {
    const struct {
        TMxMessagePriority Priority;
        const char* Value;
    } cases[] = {
        {TMxMessagePriority::mpHighest, "1"}, {TMxMessagePriority::mpHigh, "2"},
        {TMxMessagePriority::mpNormal, ""},   {TMxMessagePriority::mpLow, "4"},
        {TMxMessagePriority::mpLowest, "5"},
    };
    for (const auto& c : cases) {
        TMxMessage msg;
        msg.Priority = c.Priority;
        auto h = msg.BuildHeaders();
        EXPECT_EQ(h->ValueOf("X-Priority"), c.Value);
        // *c.Value is 0 only for the empty string, so the line must exist for every level but
        // normal.
        EXPECT_EQ(h->FindName("X-Priority") >= 0, *c.Value != 0);
    }
}

TEST(MxMessage, BuildsHeaderBlock) {
    TMxMessage msg;
    // These raw lines are copied into the built block. Subject: old is replaced by the message's
    // own Subject in that position.
    msg.RawHeaders()->Add("Subject: old");
    msg.RawHeaders()->Add("X-Keep: kept");
    msg.From()->SetText("Dornwick <alerts@shop.example>");
    msg.Subject = "Dornwick Alerts";
    msg.Recipients()->SetAddressText("a@x.example, Bob <b@y.example>");
    msg.CCList()->SetAddressText("c@z.example");
    msg.BccList()->SetAddressText("hidden@z.example");
    msg.NewsGroups()->Add("comp.a");
    msg.NewsGroups()->Add("comp.b");
    msg.Sender()->SetText("Desk <desk@shop.example>");
    msg.ReplyTo()->SetAddressText("r@shop.example");
    msg.Organization = "Shop";
    msg.ReceiptRecipient()->SetText("n@shop.example");
    msg.References = "<1@x>";
    msg.Date = EncodeDate(2026, 3, 4) + EncodeTime(5, 6, 7, 0);
    msg.ExtraHeaders()->Add("Subject: again");
    auto h = msg.BuildHeaders();

    EXPECT_EQ(h->ValueOf("X-Keep"), "kept");
    EXPECT_EQ(h->ValueOf("From"), "\"Dornwick\" <alerts@shop.example>");
    EXPECT_EQ(h->ValueOf("To"), "a@x.example, \"Bob\" <b@y.example>");
    EXPECT_EQ(h->ValueOf("Cc"), "c@z.example");
    // Newsgroups are joined with a comma and no space.
    EXPECT_EQ(h->ValueOf("Newsgroups"), "comp.a,comp.b");
    // From and To names are quoted, but the Sender text appears as it was set, without quotes.
    EXPECT_EQ(h->ValueOf("Sender"), "Desk <desk@shop.example>");
    EXPECT_EQ(h->ValueOf("Reply-To"), "r@shop.example");
    EXPECT_EQ(h->ValueOf("Organization"), "Shop");
    EXPECT_EQ(h->ValueOf("Disposition-Notification-To"), "n@shop.example");
    EXPECT_EQ(h->ValueOf("References"), "<1@x>");
    // 4 Mar 2026 is a Wednesday. The zone is a signed four-digit offset, not a name.
    EXPECT_TRUE(
        std::regex_match(h->ValueOf("Date"), std::regex(R"(Wed, 4 Mar 2026 05:06:07 [+-]\d{4})")))
        << h->ValueOf("Date");
    EXPECT_EQ(h->FindName("Bcc"), -1);
    EXPECT_EQ(h->FindName("Message-Id"), -1);
    // The raw Subject is replaced in place, the extra one is written as well.
    EXPECT_EQ(CountNamed(*h, "SUBJECT"), 2);
    // FindName returns the first match, so this is the raw line's position holding the new
    // subject.
    EXPECT_EQ(h->ValueAt(h->FindName("Subject")), "Dornwick Alerts");
    EXPECT_EQ(h->ValueAt(h->Count() - 1), "again");
    // Nothing of the building stays in the message's own raw headers.
    EXPECT_EQ(msg.RawHeaders()->Count(), 2);
}

TEST(MxMessage, LineBreaksInValuesNeverStartAHeaderLine) {
    // Each case puts a CR LF followed by a Bcc line into one field, to see whether it can start a
    // header line of its own.
    const AnsiString evil = "x\r\nBcc: evil@x.example";
    const struct {
        const char* Field;
        std::function<void(TMxMessage&)> Set;
    } cases[] = {
        {"Subject", [&](TMxMessage& m) { m.Subject = evil; }},
        {"Organization", [&](TMxMessage& m) { m.Organization = evil; }},
        {"References", [&](TMxMessage& m) { m.References = evil; }},
        {"ContentType", [&](TMxMessage& m) { m.ContentType = evil; }},
        {"ContentTransferEncoding", [&](TMxMessage& m) { m.ContentTransferEncoding = evil; }},
        {"CharSet", [&](TMxMessage& m) { m.CharSet = evil; }},
        {"NewsGroups", [&](TMxMessage& m) { m.NewsGroups()->Add(evil); }},
        {"From name",
         [&](TMxMessage& m) {
             m.From()->SetName(evil);
             m.From()->SetAddress("a@x.example");
         }},
        {"Sender name",
         [&](TMxMessage& m) {
             m.Sender()->SetName(evil);
             m.Sender()->SetAddress("a@x.example");
         }},
        {"To name",
         [&](TMxMessage& m) {
             auto* item = m.Recipients()->Add();
             item->SetName(evil);
             item->SetAddress("a@x.example");
         }},
        {"Receipt name",
         [&](TMxMessage& m) {
             m.ReceiptRecipient()->SetName(evil);
             m.ReceiptRecipient()->SetAddress("a@x.example");
         }},
    };
    for (const auto& c : cases) {
        TMxMessage msg;
        std::unique_ptr<TMxHeaderList> h;
        try {
            c.Set(msg);
            h = msg.BuildHeaders();
        } catch (const EMxException&) {
            // Throwing EMxException for such a value is accepted as well. In that case there is no
            // block to check.
            continue; // refused outright: nothing is written
        }
        for (int i = 0; i < h->Count(); ++i) {
            // No built line may hold a CR or LF, and no line may be named BCC. Either would mean
            // the value created its own header.
            EXPECT_EQ((*h)[i].find_first_of("\r\n"), AnsiString::npos)
                << c.Field << ": " << (*h)[i];
            EXPECT_NE(h->NameAt(i), "BCC") << c.Field;
        }
    }
}

// Each encoded word of a header must stand on its own: no character of a
// multi-byte set may be cut between two words.
TEST(MxMessage, LongNonAsciiSubjectKeepsCharactersWhole) {
    // 30 pieces of six bytes, each with two two-byte UTF-8 characters, then "fin": 183 bytes, long
    // enough to need several encoded words.
    AnsiString subject;
    for (int i = 0; i < 30; ++i)
        subject += "\xC3\xA9t\xC3\xA9 ";
    subject += "fin";
    for (char letter : {'Q', 'B'}) {
        SCOPED_TRACE(letter);
        TMxMessage msg;
        // The hook picks the encoding letter, Q or B, and names UTF-8 as the set used for the
        // encoded words.
        msg.OnInitializeISO = [letter](TMxTransfer&, char& VLetter, AnsiString& VCharSet) {
            VLetter = letter;
            VCharSet = "UTF-8";
        };
        msg.Subject = subject;
        auto h = msg.BuildHeaders();
        const int at = h->FindName("Subject");
        ASSERT_GE(at, 0);
        // Walks the Subject line and its continuation lines, which start with a space or tab, and
        // stops at the next header.
        for (int i = at; i < h->Count() && (i == at || (*h)[i][0] == ' ' || (*h)[i][0] == '\t');
             ++i) {
            // No line of the folded subject may be longer than 78 characters.
            EXPECT_LE((*h)[i].size(), 78u) << (*h)[i];
            std::size_t pos = 0;
            while ((pos = (*h)[i].find("=?", pos)) != AnsiString::npos) {
                const std::size_t end = (*h)[i].find("?=", pos + 2);
                ASSERT_NE(end, AnsiString::npos);
                // Find the end of the whole word: charset?letter?text?=
                std::size_t q1 = (*h)[i].find('?', pos + 2), q2 = (*h)[i].find('?', q1 + 1);
                std::size_t close = (*h)[i].find("?=", q2 + 1);
                const AnsiString word = (*h)[i].substr(pos, close + 2 - pos);
                const AnsiString decoded = DecodeMessageHeader(word);
                // A whole UTF-8 text: every lead byte has its continuation bytes.
                for (std::size_t k = 0; k < decoded.size();) {
                    const unsigned char b = static_cast<unsigned char>(decoded[k]);
                    // The lead byte gives the character's length. For example, a lead byte of 0xE2
                    // shifted right by 4 gives 14, so the character is 3 bytes long.
                    const std::size_t len = b < 0x80         ? 1
                                            : (b >> 5) == 6  ? 2
                                            : (b >> 4) == 14 ? 3
                                                             : 4;
                    // A word must not end in the middle of a character.
                    ASSERT_LE(k + len, decoded.size()) << word;
                    for (std::size_t j = 1; j < len; ++j)
                        ASSERT_EQ(static_cast<unsigned char>(decoded[k + j]) >> 6, 2u) << word;
                    k += len;
                }
                pos = close + 2;
            }
        }
        // Decoding the whole value must give back the exact input bytes.
        EXPECT_EQ(DecodeMessageHeader(h->ValueOf("Subject")), subject);
    }
}

TEST(MxMessage, DateAndUuLayout) {
    ManualClock clock(EncodeDate(2026, 12, 11) + EncodeTime(6, 7, 8, 0));
    ScopedClock scope(clock);
    TMxMessage msg;
    msg.SetEncoding(TMxMessageEncoding::meUU);
    // ContentType and ContentTransferEncoding are set, but the UU layout still writes neither, as
    // the loop below checks.
    msg.ContentType = "text/plain";
    msg.ContentTransferEncoding = "7bit";
    msg.Body()->Add("body");
    // The path does not exist; building headers does not read the file.
    new TMxAttachment(msg.Parts(), "/tmp/none.bin");
    auto h = msg.BuildHeaders();
    // 11 Dec 2026 is a Friday, taken from the installed clock.
    EXPECT_TRUE(
        std::regex_match(h->ValueOf("Date"), std::regex(R"(Fri, 11 Dec 2026 06:07:08 [+-]\d{4})")))
        << h->ValueOf("Date");
    // A UU message is no MIME message.
    for (const char* name : {"MIME-Version", "Content-Type", "Content-Transfer-Encoding"})
        EXPECT_EQ(h->FindName(name), -1) << name;
}

TEST(MxMessage, EmptyValuesWriteNoLine) {
    TMxMessage msg;
    auto h = msg.BuildHeaders();
    for (const char* name :
         {"From", "Subject", "To", "Cc", "Newsgroups", "Sender", "Reply-To", "Organization",
          "Disposition-Notification-To", "References", "X-Priority"})
        EXPECT_EQ(h->FindName(name), -1) << name;
    // Only Date is written when nothing else is set.
    EXPECT_NE(h->FindName("Date"), -1);
}

TEST(MxMessage, CharSetJoinsContentType) {
    TMxMessage msg;
    msg.ContentType = "text/plain";
    msg.CharSet = "ISO-8859-1";
    auto h = msg.BuildHeaders();
    EXPECT_EQ(h->ValueOf("Content-Type"), "text/plain; charset=\"ISO-8859-1\"");
    // Building also rewrites the message's own ContentType field, folded with CRLF and a tab. The
    // header value read above is compared unfolded.
    EXPECT_EQ(msg.ContentType, "text/plain;\r\n\tcharset=\"ISO-8859-1\"");
}

// The alert program fills one message object again for every recipient: a
// header built for one message must not leak into the next.
TEST(MxMessage, BuildingAgainDoesNotPileUp) {
    TMxMessage msg;
    msg.Body()->Add("plain text");
    // The body is plain ASCII here. The second build sees a UTF-8 byte pair in the body.
    auto first = msg.BuildHeaders();
    msg.Body()->Clear();
    msg.Body()->Add("caf\xC3\xA9");
    auto second = msg.BuildHeaders();
    EXPECT_NE(first->ValueOf("Content-Type"), second->ValueOf("Content-Type"));
    // The character set is chosen from the body bytes on each build, so the second build says
    // UTF-8.
    EXPECT_NE(second->ValueOf("Content-Type").find("UTF-8"), AnsiString::npos)
        << second->ValueOf("Content-Type");

    // A multipart type left from parts since removed does not describe a plain body.
    TMxMessage parted;
    parted.Body()->Add("text");
    auto* part = new TMxText(parted.Parts());
    // This build sets a multipart type while the text part exists.
    parted.BuildHeaders();
    delete part;
    // After the part is deleted, the message has only a body again and must be declared as
    // text/plain, not with the old multipart value.
    auto plain = parted.BuildHeaders();
    EXPECT_EQ(plain->ValueOf("Content-Type").rfind("text/plain", 0), 0u)
        << plain->ValueOf("Content-Type");

    TMxMessage set;
    set.ContentType = "text/plain";
    set.CharSet = "ISO-8859-1";
    set.BuildHeaders();
    auto again = set.BuildHeaders();
    const AnsiString type = again->ValueOf("Content-Type");
    // The first and last "charset" found are at the same place only if the word appears once.
    EXPECT_EQ(type.find("charset"), type.rfind("charset")) << type;
}

TEST(MxMessage, HeaderCodingCanBeChanged) {
    TMxMessage msg;
    int calls = 0;
    msg.OnInitializeISO = [&](TMxTransfer&, char& letter, AnsiString& charSet) {
        ++calls;
        letter = 'B';
        charSet = "ISO-8859-2";
    };
    msg.Subject = "Z\xB3oty";
    auto h = msg.BuildHeaders();
    // The hook runs once for this build.
    EXPECT_EQ(calls, 1);
    // The bytes are written as one B word in the set the hook named.
    EXPECT_EQ(h->ValueOf("Subject"), "=?ISO-8859-2?B?WrNvdHk=?=");
}

TEST(MxMessage, AppliesReadHeaders) {
    TMxMessage msg;
    auto* raw = msg.RawHeaders();
    // Besides the boundary, the charset parameter of a multipart type is read into CharSet as
    // well.
    raw->Add("Content-Type: multipart/mixed; boundary=\"AbC=_1\"; charset=\"koi8-r\"");
    raw->Add("Content-Transfer-Encoding: 7bit");
    raw->Add("Content-Disposition: inline");
    raw->Add("Subject: =?ISO-8859-1?Q?Caf=E9?=");
    raw->Add("From: Joe <joe@x.example>");
    raw->Add("Message-Id: <m1@x>");
    raw->Add("Newsgroups: comp.a,comp.b");
    raw->Add("To: a@x.example, b@y.example");
    raw->Add("Cc: c@z.example");
    raw->Add("Bcc: d@z.example");
    raw->Add("Organization: Shop");
    // Return-Receipt-To is read into ReceiptRecipient when no Disposition-Notification-To is
    // present.
    raw->Add("Return-Receipt-To: rr@x.example");
    raw->Add("References: <r@x>");
    raw->Add("Reply-To: rt@x.example");
    raw->Add("Sender: s@x.example");
    // The parenthesised comment after the number is ignored.
    raw->Add("X-Priority: 1 (Highest)");
    msg.ApplyHeaders();
    // Character set names are taken from the upper-cased value.
    EXPECT_EQ(msg.CharSet, "KOI8-R");
    EXPECT_EQ(msg.ContentTransferEncoding, "7bit");
    EXPECT_EQ(msg.ContentDisposition, "inline");
    // The decoded Subject keeps the byte given by the word's own set. It is not converted to
    // UTF-8.
    EXPECT_EQ(msg.Subject, "Caf\xE9");
    EXPECT_EQ(msg.From()->Address(), "joe@x.example");
    EXPECT_EQ(msg.MessageId, "<m1@x>");
    EXPECT_EQ(msg.NewsGroups()->Count(), 2);
    EXPECT_EQ(msg.Recipients()->Count(), 2);
    EXPECT_EQ(msg.CCList()->Count(), 1);
    EXPECT_EQ(msg.BccList()->Count(), 1);
    EXPECT_EQ(msg.Organization, "Shop");
    EXPECT_EQ(msg.ReceiptRecipient()->Address(), "rr@x.example");
    EXPECT_EQ(msg.References, "<r@x>");
    EXPECT_EQ(msg.ReplyTo()->GetAddressText(), "rt@x.example");
    EXPECT_EQ(msg.Sender()->Address(), "s@x.example");
    EXPECT_EQ(msg.Priority, TMxMessagePriority::mpHighest);
    EXPECT_EQ(msg.BoundaryStack()->Boundary(), "AbC=_1");
}

// A coded display name may hold a comma or a quote once decoded: it still
// names one address.
TEST(MxMessage, CodedNamesWithSpecialsStayOneAddress) {
    TMxMessage sent;
    auto* item = sent.Recipients()->Add();
    // The name holds a comma, quotes and a non-ASCII byte, so it has to be coded when built.
    item->SetName("Smith, Jos\xE9 \"JJ\"");
    item->SetAddress("j@x.example");
    sent.CCList()->SetAddressText("c@x.example");
    sent.From()->SetName("Caf\xE9, Ltd");
    sent.From()->SetAddress("f@x.example");
    auto h = sent.BuildHeaders();

    TMxMessage read;
    for (int i = 0; i < h->Count(); ++i)
        read.RawHeaders()->Add((*h)[i]);
    read.ApplyHeaders();
    // After decoding, the comma belongs to the name. Splitting on it would yield two recipients.
    ASSERT_EQ(read.Recipients()->Count(), 1) << h->ValueOf("To");
    EXPECT_EQ(read.Recipients()->Items(0)->Address(), "j@x.example");
    EXPECT_EQ(read.Recipients()->Items(0)->Name(), "Smith, Jos\xE9 \"JJ\"");
    EXPECT_EQ(read.From()->Address(), "f@x.example");
    EXPECT_EQ(read.From()->Name(), "Caf\xE9, Ltd");
}

TEST(MxMessage, PriorityFromReadHeaders) {
    const struct {
        const char* Line;
        TMxMessagePriority Priority;
    } cases[] = {
        {"Priority: Urgent", TMxMessagePriority::mpHigh},
        {"Priority: non-priority", TMxMessagePriority::mpLow},
        {"X-Priority: 5", TMxMessagePriority::mpLowest},
        {"X-Priority: 2", TMxMessagePriority::mpHigh},
        {"X-Priority: abc", TMxMessagePriority::mpNormal},
        {"X-Priority: ", TMxMessagePriority::mpNormal},
        // Numbers outside 1 to 5 stay within the scale.
        {"X-Priority: 9", TMxMessagePriority::mpLowest},
        {"X-Priority: 0", TMxMessagePriority::mpHighest},
        {"X-Priority: -4", TMxMessagePriority::mpHighest},
    };
    for (const auto& c : cases) {
        TMxMessage msg;
        msg.RawHeaders()->Add(c.Line);
        msg.ApplyHeaders();
        EXPECT_EQ(static_cast<int>(msg.Priority), static_cast<int>(c.Priority)) << c.Line;
    }
}

TEST(MxMessage, ClearEmptiesEverything) {
    TMxMessage msg;
    // An unquoted charset followed by another parameter is still read, and upper-cased.
    msg.RawHeaders()->Add("Content-Type: text/plain; charset=utf-8; format=flowed");
    msg.RawHeaders()->Add("Date: Wed, 4 Mar 2026 05:06:07 +0000");
    msg.ApplyHeaders();
    EXPECT_EQ(msg.CharSet, "UTF-8");
    EXPECT_NE(msg.Date, 0);
    msg.Subject = "s";
    msg.Priority = TMxMessagePriority::mpLow;
    msg.Body()->Add("line");
    msg.Recipients()->Add()->SetAddress("a@x");
    msg.ExtraHeaders()->Add("X: y");
    // The boundary stack is part of the state that Clear empties.
    msg.BoundaryStack()->Push("b");
    // The part created here is destroyed by Clear, and the collection count goes back to 0.
    new TMxText(msg.Parts());
    msg.Clear();
    EXPECT_EQ(msg.Subject, "");
    EXPECT_EQ(msg.CharSet, "");
    EXPECT_EQ(msg.ContentType, "");
    EXPECT_EQ(msg.Date, 0);
    EXPECT_EQ(msg.Priority, TMxMessagePriority::mpNormal);
    EXPECT_EQ(msg.Body()->Count(), 0);
    EXPECT_EQ(msg.Recipients()->Count(), 0);
    EXPECT_EQ(msg.RawHeaders()->Count(), 0);
    EXPECT_EQ(msg.ExtraHeaders()->Count(), 0);
    EXPECT_EQ(msg.BoundaryStack()->Count(), 0);
    EXPECT_EQ(msg.Parts()->Count(), 0);
}

TEST(MxMessage, OddReadHeadersAreTolerated) {
    for (const char* line :
         {"Date: not a date", "Date: ", "Content-Type: multipart/mixed; boundary=",
          "Content-Type: text/plain; charset=\"", "X-Priority: 99999999999999999999",
          "Subject: =?ISO-8859-1?Q?=?=", "Newsgroups: ,,,"}) {
        TMxMessage msg;
        msg.RawHeaders()->Add(line);
        EXPECT_NO_THROW(msg.ApplyHeaders()) << line;
    }
}

TEST(MxMessage, DispositionNotificationWinsOverReturnReceipt) {
    TMxMessage msg;
    msg.RawHeaders()->Add("Return-Receipt-To: rr@x.example");
    // With Return-Receipt-To read first, the later Disposition-Notification-To still sets the
    // receipt address.
    msg.RawHeaders()->Add("Disposition-Notification-To: dn@x.example");
    msg.ApplyHeaders();
    EXPECT_EQ(msg.ReceiptRecipient()->Address(), "dn@x.example");
}

TEST(MxMIMEBoundary, BoundaryStack) {
    TMxMIMEBoundary b;
    EXPECT_EQ(b.Boundary(), "");
    b.Push("one");
    b.Push("ONE");
    EXPECT_TRUE(b.SameBoundaryAgain());
    EXPECT_EQ(b.Count(), 1);
    // An empty boundary is not pushed.
    b.Push("");
    EXPECT_EQ(b.Count(), 1);
    b.Push("two");
    EXPECT_FALSE(b.SameBoundaryAgain());
    EXPECT_EQ(b.Boundary(), "two");
    b.Pop();
    EXPECT_EQ(b.Boundary(), "one");
}

} // namespace

namespace {

std::string HeaderValue(const TMxHeaderList& h, const char* name)
{
    const int i = h.FindName(name);
    return i < 0 ? std::string("<none>") : h.ValueAt(i);
}

std::string TempFile(const char* contents)
{
    char path[] = "/tmp/msgmodelXXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    ::close(fd);
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

TEST(MxMessage, StartsClearWithMimeDefaults)
{
    TMxMessage msg;
    ExpectNewMessageDefaults(msg);

    try {
        msg.SetAttachmentEncoding("NOPE");
        FAIL() << "no error";
    } catch (const EMxException& e) {
        // The full message is "Message encoder not found: " followed by the name as given.
        EXPECT_STREQ(e.what(), "Message encoder not found: NOPE");
    }
    EXPECT_EQ(msg.AttachmentEncoding(), "MIME");
    msg.SetAttachmentEncoding("XXE");
    // AttachmentEncoding returns the registered encoder's name.
    EXPECT_EQ(msg.AttachmentEncoding(), "XXE");
}


TEST(MxMessage, ClearEmptiesHeaderValuesPartsAndBody)
{
    TMxMessage msg;
    msg.Subject = "s";
    msg.Organization = "o";
    msg.References = "r";
    msg.ContentType = "text/plain";
    msg.CharSet = "x";
    msg.ContentTransferEncoding = "base64";
    msg.ContentDisposition = "inline";
    msg.MessageId = "<id@x>";
    msg.Priority = TMxMessagePriority::mpLow;
    msg.From()->SetText("a@x");
    msg.Sender()->SetText("b@x");
    msg.ReceiptRecipient()->SetText("c@x");
    msg.Recipients()->SetAddressText("d@x");
    msg.CCList()->SetAddressText("e@x");
    msg.BccList()->SetAddressText("f@x");
    msg.ReplyTo()->SetAddressText("g@x");
    msg.NewsGroups()->Add("n");
    msg.RawHeaders()->Add("X: 1");
    msg.ExtraHeaders()->Add("Y: 2");
    msg.BoundaryStack()->Push("bnd");
    msg.Body()->Add("line");
    new TMxText(msg.Parts());
    msg.Clear();
    // All eight fields are concatenated, so any field that still holds text makes the sum
    // non-empty.
    EXPECT_EQ(msg.Subject + msg.Organization + msg.References + msg.ContentType + msg.CharSet +
                  msg.ContentTransferEncoding + msg.ContentDisposition + msg.MessageId,
              "");
    EXPECT_EQ(msg.Priority, TMxMessagePriority::mpNormal);
    EXPECT_EQ(msg.From()->GetText() + msg.Sender()->GetText() + msg.ReceiptRecipient()->GetText(), "");
    // The ten counts are summed; a single leftover entry anywhere makes the total non-zero.
    EXPECT_EQ(msg.Recipients()->Count() + msg.CCList()->Count() + msg.BccList()->Count() +
                  msg.ReplyTo()->Count() + msg.NewsGroups()->Count() + msg.RawHeaders()->Count() +
                  msg.ExtraHeaders()->Count() + msg.BoundaryStack()->Count() + msg.Body()->Count() +
                  msg.Parts()->Count(),
              0);
}

TEST(MxMessageParts, CollectionRefusesBarePart)
{
    TMxMessage msg;
    ExpectBarePartRefused(msg);
}

TEST(MxMessageParts, RecountPartsCountsKinds)
{
    TMxMessage msg;
    new TMxText(msg.Parts());
    new TMxText(msg.Parts());
    // Neither path exists; only the name and the content ID matter for counting.
    new TMxAttachment(msg.Parts(), "/nonexistent/a.bin");
    auto* related = new TMxAttachment(msg.Parts(), "/nonexistent/b.png");
    related->SetContentID("<img1>");
    msg.RecountParts();
    EXPECT_EQ(msg.Parts()->TextPartTotal(), 2);
    EXPECT_EQ(msg.Parts()->AttachmentTotal(), 2);
    EXPECT_EQ(msg.Parts()->RelatedAttachmentTotal(), 1);
    // The name is the last path element, kept even though the file is missing.
    EXPECT_EQ(related->AttachmentName, "b.png");
}

TEST(MxMessage, BuildsEveryHeaderInOrderAndNoBccOrMessageId)
{
    TMxMessage msg;
    msg.From()->SetText("Joe Smith <joe@x.com>");
    msg.Subject = "Dornwick Alerts";
    msg.Recipients()->SetAddressText("a@x, Ann <b@y>");
    msg.CCList()->SetAddressText("c@x");
    msg.BccList()->SetAddressText("hidden@x");
    msg.NewsGroups()->Add("g.one");
    msg.NewsGroups()->Add("g.two");
    msg.Sender()->SetText("Desk <desk@x>");
    msg.ReplyTo()->SetAddressText("r@x");
    msg.Organization = "Shop";
    msg.ReceiptRecipient()->SetText("rr@x");
    msg.References = "<ref@x>";
    msg.MessageId = "<id@x>";
    msg.Priority = TMxMessagePriority::mpHigh;
    msg.Body()->Add("hello");
    auto h = msg.BuildHeaders();
    EXPECT_EQ(HeaderValue(*h, "From"), "\"Joe Smith\" <joe@x.com>");
    EXPECT_EQ(HeaderValue(*h, "Subject"), "Dornwick Alerts");
    EXPECT_EQ(HeaderValue(*h, "To"), "a@x, \"Ann\" <b@y>");
    EXPECT_EQ(HeaderValue(*h, "Cc"), "c@x");
    EXPECT_EQ(HeaderValue(*h, "Newsgroups"), "g.one,g.two");
    EXPECT_EQ(HeaderValue(*h, "Sender"), "Desk <desk@x>");
    EXPECT_EQ(HeaderValue(*h, "Reply-To"), "r@x");
    EXPECT_EQ(HeaderValue(*h, "Organization"), "Shop");
    EXPECT_EQ(HeaderValue(*h, "Disposition-Notification-To"), "rr@x");
    EXPECT_EQ(HeaderValue(*h, "References"), "<ref@x>");
    EXPECT_EQ(HeaderValue(*h, "X-Priority"), "2");
    EXPECT_EQ(HeaderValue(*h, "Bcc"), "<none>");
    EXPECT_EQ(HeaderValue(*h, "Message-Id"), "<none>");
    EXPECT_NE(HeaderValue(*h, "Date"), "<none>");
    // The Date carries a numeric offset, never the word GMT.
    EXPECT_EQ(HeaderValue(*h, "Date").find("GMT"), std::string::npos);

    // The upper-case names still find the lines written as "From" and so on, so FindName matches
    // names whatever their case.
    const char* order[] = {"FROM", "SUBJECT", "TO", "CC", "NEWSGROUPS", "SENDER", "REPLY-TO",
                           "ORGANIZATION", "DISPOSITION-NOTIFICATION-TO", "REFERENCES", "DATE",
                           "X-PRIORITY"};
    int last = -1;
    for (const char* name : order) {
        const int at = h->FindName(name);
        // Each header must come after the one before it. A missing header gives -1 and fails this
        // check.
        EXPECT_GT(at, last) << name;
        last = at;
    }
    // The builder leaves the message's own header values alone.
    EXPECT_EQ(msg.RawHeaders()->Count(), 0);
}

TEST(MxMessage, PriorityAndEmptyValues)
{
    const std::pair<TMxMessagePriority, const char*> cases[] = {
        {TMxMessagePriority::mpHighest, "1"}, {TMxMessagePriority::mpHigh, "2"},
        {TMxMessagePriority::mpNormal, "<none>"}, {TMxMessagePriority::mpLow, "4"},
        {TMxMessagePriority::mpLowest, "5"},
    };
    for (const auto& [priority, text] : cases) {
        TMxMessage msg;
        msg.Priority = priority;
        auto h = msg.BuildHeaders();
        EXPECT_EQ(HeaderValue(*h, "X-Priority"), text);
        for (const char* name : {"From", "Subject", "To", "Cc", "Newsgroups", "Sender", "Reply-To",
                                 "Organization", "Disposition-Notification-To", "References"})
            EXPECT_EQ(HeaderValue(*h, name), "<none>") << name;
    }
}

TEST(MxMessage, FixedDateIsWrittenAsGiven)
{
    TMxMessage msg;
    msg.Date = EncodeDate(2026, 3, 4) + EncodeTime(5, 6, 7, 0);
    auto h = msg.BuildHeaders();
    const std::string date = HeaderValue(*h, "Date");
    // A Date set by hand is written unchanged, including the seconds.
    EXPECT_NE(date.find("4 Mar 2026 05:06:07"), std::string::npos) << date;
}

TEST(MxMessage, RawHeadersComeFirstAndExtraHeadersAreAppended)
{
    TMxMessage msg;
    msg.RawHeaders()->Add("Subject: raw subject");
    msg.RawHeaders()->Add("X-Mailer: kept");
    msg.Subject = "new subject";
    msg.ExtraHeaders()->Add("Subject: extra subject");
    msg.ExtraHeaders()->Add("X-Extra: 1");
    auto h = msg.BuildHeaders();
    // The raw Subject was the first line, so the replaced value stays at index 0.
    EXPECT_EQ(h->ValueAt(0), "new subject");
    EXPECT_EQ(HeaderValue(*h, "X-Mailer"), "kept");
    EXPECT_EQ(CountNamed(*h, "SUBJECT"), 2);
    // The extra headers are the last two lines, written verbatim, even though a Subject already
    // exists.
    EXPECT_EQ((*h)[h->Count() - 2], "Subject: extra subject");
    EXPECT_EQ((*h)[h->Count() - 1], "X-Extra: 1");
}

TEST(MxMessage, UuMessageRefusesTextAndRelatedParts)
{
    for (int kind = 0; kind < 2; ++kind) {
        TMxMessage msg;
        msg.SetEncoding(TMxMessageEncoding::meUU);
        // Kind 0 adds a text part and kind 1 adds a related attachment. Both are refused in UU
        // with the same message.
        if (kind == 0)
            new TMxText(msg.Parts());
        else
            (new TMxAttachment(msg.Parts(), "/nonexistent/x"))->SetContentID("<c>");
        try {
            msg.BuildHeaders();
            FAIL() << "no error for kind " << kind;
        } catch (const EMxMessageException& e) {
            EXPECT_STREQ(e.what(), "Invalid Encoding. UU only allows Body and Attachments");
        }
    }
    TMxMessage plain;
    plain.SetEncoding(TMxMessageEncoding::meUU);
    new TMxAttachment(plain.Parts(), "/nonexistent/x");
    plain.ContentType = "text/plain";
    // A plain attachment is accepted, and no Content-Type or MIME-Version is written.
    auto h = plain.BuildHeaders();
    EXPECT_EQ(HeaderValue(*h, "Content-Type"), "<none>");
    EXPECT_EQ(HeaderValue(*h, "MIME-Version"), "<none>");
}

TEST(MxMessage, MultipartTypeFollowsTheParts)
{
    TMxMessage msg;
    new TMxText(msg.Parts());
    // One text part and no attachments give multipart/alternative.
    auto h = msg.BuildHeaders();
    const std::string alt = HeaderValue(*h, "Content-Type");
    EXPECT_EQ(alt.rfind("multipart/alternative; boundary=\"", 0), 0u) << alt;
    EXPECT_EQ(HeaderValue(*h, "MIME-Version"), "1.0");

    auto* att = new TMxAttachment(msg.Parts(), "/nonexistent/a.bin");
    // The same message is built again after an attachment is added, so the type follows the
    // current parts on every build.
    h = msg.BuildHeaders();
    const std::string mixed = HeaderValue(*h, "Content-Type");
    EXPECT_EQ(mixed.rfind("multipart/mixed; boundary=\"", 0), 0u) << mixed;

    att->SetContentID("<img>");
    h = msg.BuildHeaders();
    const std::string related = HeaderValue(*h, "Content-Type");
    EXPECT_EQ(related.rfind("multipart/related; type=\"multipart/alternative\"; boundary=\"", 0), 0u)
        << related;
    // The related boundary is two characters longer than the mixed one, matching the two letters
    // put in front of Base.
    EXPECT_EQ(HeaderParameter(related, "boundary").size(),
              HeaderParameter(mixed, "boundary").size() + 2);

    // With the parts cleared and only a body left, no multipart type may remain from the earlier
    // builds.
    msg.Parts()->Clear();
    msg.Body()->Add("plain");
    h = msg.BuildHeaders();
    EXPECT_EQ(HeaderValue(*h, "Content-Type").find("multipart"), std::string::npos)
        << HeaderValue(*h, "Content-Type");
}

TEST(MxMessage, CharSetIsAppendedToTheType)
{
    TMxMessage msg;
    new TMxText(msg.Parts());
    msg.CharSet = "ISO-8859-1";
    auto h = msg.BuildHeaders();
    const std::string type = HeaderValue(*h, "Content-Type");
    EXPECT_EQ(type.rfind("multipart/alternative; boundary=\"", 0), 0u) << type;
    // The set is added after the boundary, as a further parameter of the multipart type.
    EXPECT_NE(type.find("; charset=\"ISO-8859-1\""), std::string::npos) << type;
    // Building again does not add the set twice.
    h = msg.BuildHeaders();
    const std::string again = HeaderValue(*h, "Content-Type");
    EXPECT_EQ(again.find("charset"), again.rfind("charset")) << again;
}

TEST(MxMessage, HeaderCodingCanBeChangedByTheEvent)
{
    TMxMessage msg;
    msg.Subject = "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln";
    msg.OnInitializeISO = [](TMxTransfer& t, char& letter, AnsiString& set) {
        // The hook may also change the transfer setting, next to the letter and the set.
        t = TMxTransfer::bit8;
        letter = 'B';
        set = "UTF-8";
    };
    auto h = msg.BuildHeaders();
    const std::string subject = HeaderValue(*h, "Subject");
    EXPECT_NE(subject.find("=?UTF-8?B?"), std::string::npos) << subject;
    EXPECT_EQ(DecodeMessageHeader(subject), msg.Subject);

    // With the letter '8', the subject is written as raw bytes, with no encoded word.
    msg.OnInitializeISO = [](TMxTransfer&, char& letter, AnsiString&) { letter = '8'; };
    h = msg.BuildHeaders();
    EXPECT_EQ(HeaderValue(*h, "Subject"), msg.Subject);
}


TEST(MxMessageParts, PartAssignCopiesHeadersAndContent)
{
    TMxMessage msg;
    auto* a = new TMxText(msg.Parts());
    a->SetContentType("text/html");
    a->ExtraHeaders()->Add("X-A: 1");
    a->Body()->Add("<p>hi</p>");
    auto* b = new TMxText(msg.Parts());
    // Assign copies the type, the extra headers and the body from a into b.
    b->Assign(a);
    EXPECT_EQ(b->ContentType(), "text/html");
    EXPECT_EQ(b->ExtraHeaders()->Text(), a->ExtraHeaders()->Text());
    EXPECT_EQ(b->Body()->Text(), a->Body()->Text());
    auto* x = new TMxAttachment(msg.Parts(), "/nonexistent/one.pdf");
    x->AttachmentName = "shown.pdf";
    auto* y = new TMxAttachment(msg.Parts(), "/nonexistent/two.pdf");
    // For attachments, Assign also carries over a name set by hand.
    y->Assign(x);
    EXPECT_EQ(y->AttachmentName, "shown.pdf");
}

// A raw header line, a reader that renders the fields it sets as one string, and the string
// expected.
struct ApplyCase {
    const char* header;
    std::function<std::string(const TMxMessage&)> read;
    const char* expected;
};

TEST(MxMessage, AppliesEachReadHeader)
{
    const ApplyCase cases[] = {
        {"Content-Type: text/plain; charset=\"ISO-8859-1\"; format=flowed",
         [](const TMxMessage& m) { return m.ContentType + "|" + m.CharSet; },
         "text/plain; charset=\"ISO-8859-1\"; format=flowed|ISO-8859-1"},
        {"Content-Type: text/plain; charset=us-ascii; x=y",
         [](const TMxMessage& m) { return std::string(m.CharSet); }, "US-ASCII"},
        {"Content-Type: text/plain; xcharset=foo; charset=bar",
         [](const TMxMessage& m) { return std::string(m.CharSet); }, "BAR"},
        {"Content-Type: multipart/mixed; xboundary=a; boundary=b",
         [](const TMxMessage& m) { return m.BoundaryStack()->Boundary(); }, "b"},
        {"Content-Transfer-Encoding: base64",
         [](const TMxMessage& m) { return std::string(m.ContentTransferEncoding); }, "base64"},
        {"Content-Disposition: inline",
         [](const TMxMessage& m) { return std::string(m.ContentDisposition); }, "inline"},
        {"Subject: =?ISO-8859-1?Q?Caf=E9_time?=",
         [](const TMxMessage& m) { return std::string(m.Subject); }, "Caf\xE9 time"},
        {"From: =?ISO-8859-1?Q?Smith=2C_Joe?= <j@x>",
         [](const TMxMessage& m) { return m.From()->Name() + "|" + m.From()->Address(); },
         "Smith, Joe|j@x"},
        {"To: =?ISO-8859-1?Q?Smith=2C_Joe?= <j@x>, k@y",
         [](const TMxMessage& m) {
             std::string s = std::to_string(m.Recipients()->Count());
             for (int i = 0; i < m.Recipients()->Count(); ++i)
                 s += "|" + m.Recipients()->Items(i)->Name() + "/" + m.Recipients()->Items(i)->Address();
             return s;
         },
         "2|Smith, Joe/j@x|/k@y"},
        {"Cc: c@x, d@y", [](const TMxMessage& m) { return m.CCList()->GetAddressText(); }, "c@x, d@y"},
        {"Bcc: e@x", [](const TMxMessage& m) { return m.BccList()->GetAddressText(); }, "e@x"},
        {"Reply-To: Ann <r@x>", [](const TMxMessage& m) { return m.ReplyTo()->GetAddressText(); },
         "Ann <r@x>"},
        {"Message-Id: <id@x>", [](const TMxMessage& m) { return std::string(m.MessageId); }, "<id@x>"},
        {"Organization: Shop", [](const TMxMessage& m) { return std::string(m.Organization); }, "Shop"},
        {"References: <a@x>", [](const TMxMessage& m) { return std::string(m.References); }, "<a@x>"},
        {"Sender: desk@x", [](const TMxMessage& m) { return m.Sender()->GetText(); }, "desk@x"},
        {"Newsgroups: a.b,c.d",
         [](const TMxMessage& m) { return m.NewsGroups()->Get(0) + "|" + m.NewsGroups()->Get(1); },
         "a.b|c.d"},
        {"Disposition-Notification-To: rr@x",
         [](const TMxMessage& m) { return m.ReceiptRecipient()->GetText(); }, "rr@x"},
        {"Return-Receipt-To: old@x",
         [](const TMxMessage& m) { return m.ReceiptRecipient()->GetText(); }, "old@x"},
        {"Content-Type: multipart/mixed; boundary=\"AbC=_x\"",
         [](const TMxMessage& m) { return m.BoundaryStack()->Boundary(); }, "AbC=_x"},
    };
    for (const auto& c : cases) {
        TMxMessage msg;
        msg.RawHeaders()->Add(c.header);
        msg.ApplyHeaders();
        EXPECT_EQ(c.read(msg), c.expected) << c.header;
    }
}

TEST(MxMessage, AppliesPriority)
{
    const std::pair<const char*, TMxMessagePriority> cases[] = {
        {"X-Priority: 1 (Highest)", TMxMessagePriority::mpHighest},
        {"X-Priority: 2", TMxMessagePriority::mpHigh},
        {"X-Priority: 3", TMxMessagePriority::mpNormal},
        {"X-Priority: 5", TMxMessagePriority::mpLowest},
        {"X-Priority: Urgent", TMxMessagePriority::mpHigh},
        {"Priority: non-priority", TMxMessagePriority::mpLow},
        {"X-Priority: high", TMxMessagePriority::mpNormal},
        {"X-Priority: 9", TMxMessagePriority::mpLowest},
        {"X-Priority: 0", TMxMessagePriority::mpHighest},
        {"X-Priority: -4", TMxMessagePriority::mpHighest},
    };
    for (const auto& [header, priority] : cases) {
        TMxMessage msg;
        msg.RawHeaders()->Add(header);
        msg.ApplyHeaders();
        EXPECT_EQ(static_cast<int>(msg.Priority), static_cast<int>(priority)) << header;
    }
    TMxMessage both;
    both.RawHeaders()->Add("X-Priority: 5");
    both.RawHeaders()->Add("Priority: urgent");
    both.ApplyHeaders();
    // Priority wins over X-Priority even when it comes second.
    EXPECT_EQ(both.Priority, TMxMessagePriority::mpHigh);
}

TEST(MxMessage, AppliesDateAsLocalTime)
{
    TMxMessage msg;
    msg.RawHeaders()->Add("Date: Wed, 4 Mar 2026 05:06:07 +0000");
    msg.ApplyHeaders();
    EXPECT_NE(msg.Date, 0);
    // The header time is converted to local time, so the test compares with the same conversion,
    // not a fixed value.
    EXPECT_EQ(msg.Date, Rfc822ToLocalDateTime("Wed, 4 Mar 2026 05:06:07 +0000"));
}

TEST(MxMessage, NoHeaderValueBreaksIntoANewLine)
{
    const std::function<void(TMxMessage&)> setters[] = {
        [](TMxMessage& m) { m.Subject = "a\r\nBcc: evil@x"; },
        [](TMxMessage& m) { m.Organization = "a\r\nBcc: evil@x"; },
        [](TMxMessage& m) { m.References = "<a@x>\r\nBcc: evil@x"; },
        [](TMxMessage& m) { m.ContentType = "text/plain\r\nBcc: evil@x"; },
        [](TMxMessage& m) { m.ContentTransferEncoding = "7bit\nBcc: evil@x"; },
        [](TMxMessage& m) { m.CharSet = "x\"\r\nBcc: evil@x"; },
        [](TMxMessage& m) { m.NewsGroups()->Add("a\r\nBcc: evil@x"); },
        [](TMxMessage& m) { m.Sender()->SetName("Joe\r\nBcc: evil@x"); m.Sender()->SetAddress("s@x"); },
        [](TMxMessage& m) { m.From()->SetName("Joe\r\nBcc: evil@x"); m.From()->SetAddress("s@x"); },
        [](TMxMessage& m) { m.ReceiptRecipient()->SetName("J\nBcc: e@x"); m.ReceiptRecipient()->SetAddress("s@x"); },
        [](TMxMessage& m) {
            auto* item = m.ReplyTo()->Add();
            item->SetName("J\rBcc: e@x");
            item->SetAddress("s@x");
        },
    };
    int i = 0;
    for (const auto& set : setters) {
        TMxMessage msg;
        // Each case has a body, so a type and an encoding are built for it.
        msg.Body()->Add("x");
        try {
            set(msg);
            auto h = msg.BuildHeaders();
            for (int l = 0; l < h->Count(); ++l) {
                EXPECT_EQ((*h)[l].find_first_of("\r\n"), std::string::npos) << i << ": " << (*h)[l];
                EXPECT_NE(h->NameAt(l), "BCC") << i;
            }
        } catch (const EMxException&) {
            // Refusing the value is as sound as coding it.
        }
        ++i;
    }
}

TEST(MxMessage, CharSetJoinsAMediaType)
{
    // A bare charset parameter is no media type; a plain body is declared
    // as text with the set.
    TMxMessage msg;
    msg.CharSet = "ISO-8859-1";
    auto h = msg.BuildHeaders();
    // A charset without a type gets text/plain, so the header still holds a media type.
    EXPECT_EQ(HeaderValue(*h, "Content-Type"), "text/plain; charset=\"ISO-8859-1\"");
    msg.ContentType = "text/html";
    h = msg.BuildHeaders();
    // A type that is set keeps its own subtype, and the set is added to it.
    EXPECT_EQ(HeaderValue(*h, "Content-Type"), "text/html; charset=\"ISO-8859-1\"");
    for (int l = 0; l < h->Count(); ++l)
        EXPECT_EQ((*h)[l].find_first_of("\r\n"), std::string::npos) << (*h)[l];
}

TEST(MxMIMEBoundary, BoundaryStackMarksARepeatedTop)
{
    TMxMIMEBoundary stack;
    EXPECT_EQ(stack.Boundary(), "");
    stack.Push("Outer");
    stack.Push("OUTER");
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_TRUE(stack.SameBoundaryAgain());
    stack.Push("");
    EXPECT_EQ(stack.Count(), 1);
    stack.Push("inner");
    EXPECT_FALSE(stack.SameBoundaryAgain());
    EXPECT_EQ(stack.Boundary(), "inner");
    stack.Pop();
    EXPECT_EQ(stack.Boundary(), "Outer");
    stack.Pop();
    // Popping an empty stack is tolerated: no exception, and the count stays 0.
    stack.Pop();
    EXPECT_EQ(stack.Count(), 0);
}


TEST(MxMessage, ApplyingHeadersReplacesEarlierValues)
{
    TMxMessage msg;
    msg.Subject = "old";
    msg.Organization = "old";
    msg.Recipients()->SetAddressText("old@x");
    msg.Priority = TMxMessagePriority::mpLowest;
    msg.RawHeaders()->Add("From: a@x");
    // Fields with no matching raw line are reset to their empty or normal values; they do not keep
    // the earlier ones.
    msg.ApplyHeaders();
    EXPECT_EQ(msg.Subject, "");
    EXPECT_EQ(msg.Organization, "");
    EXPECT_EQ(msg.Recipients()->Count(), 0);
    EXPECT_EQ(msg.Priority, TMxMessagePriority::mpNormal);
}

TEST(MxMessage, UnreadableDateDoesNotStopTheRead)
{
    for (const char* date : {"garbage", "", "32 Foo 99999 99:99:99 +9999", "Wed, 4 Mar"}) {
        TMxMessage msg;
        msg.RawHeaders()->Add(std::string("Date: ") + date);
        msg.RawHeaders()->Add("Subject: kept");
        EXPECT_NO_THROW(msg.ApplyHeaders()) << date;
        // A Date line that cannot be read does not stop the Subject after it from being applied.
        EXPECT_EQ(msg.Subject, "kept") << date;
    }
}

TEST(MxMessage, LongCodedValuesFoldIntoWholeLines)
{
    std::string subject;
    // 40 pieces, each starting with a two-byte UTF-8 character. A comma follows when i is a
    // multiple of 3, for example after pieces 0 and 3, and a space otherwise.
    for (int i = 0; i < 40; ++i) subject += "\xC3\xBC" "ber" + std::to_string(i) + (i % 3 ? " " : ", ");
    subject += "end";
    for (char letter : {'Q', 'B'}) {
        TMxMessage msg;
        msg.Subject = subject;
        msg.Organization = subject;
        // The first 90 bytes of the subject, trimmed, give a long coded display name that contains
        // commas.
        msg.From()->SetName(Trim(subject.substr(0, 90)));
        msg.From()->SetAddress("f@x");
        msg.OnInitializeISO = [letter](TMxTransfer&, char& l, AnsiString& set) {
            l = letter;
            set = "UTF-8";
        };
        auto h = msg.BuildHeaders();
        for (int i = 0; i < h->Count(); ++i) {
            EXPECT_LE((*h)[i].size(), 78u) << (*h)[i];
            // Folding must not leave a line that holds only whitespace.
            EXPECT_FALSE(Trim((*h)[i]).empty()) << letter << " line " << i;
        }
        EXPECT_EQ(DecodeMessageHeader(h->ValueOf("Subject")), subject) << letter;
        EXPECT_EQ(DecodeMessageHeader(h->ValueOf("Organization")), subject) << letter;
        TMxMessage read;
        read.RawHeaders()->Assign(h.get());
        read.ApplyHeaders();
        // The folded, coded From name must read back as one name, equal to the one sent.
        EXPECT_EQ(read.From()->Name(), msg.From()->Name()) << letter;
    }
}

} // namespace
