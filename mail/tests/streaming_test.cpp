// The mail components in the component stream: a form holding a message,
// an SMTP client and the TLS handler and intercept it links to, written and
// read back equal; the text form listing each component's settings in the
// order they are published, those at their default left out; links the
// stream cannot name; damaged streams refused by name, with nothing made
// from them kept.
#include "ClosedPort.h"
#include "mail/MxEmailAddress.h"
#include "mail/MxIOHandler.h"
#include "mail/MxIntercept.h"
#include "mail/MxMessage.h"
#include "mail/MxSMTP.h"
#include "mail/MxSSLIOHandler.h"
#include "mail/MxSocks.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace mail;

namespace mailstreaming {

// Writes the form and every component it owns into an in-memory stream through WriteComponentRes
// and returns the raw bytes. The tests compare these bytes directly and also pass them to the
// readers below.
AnsiString BinaryOfForm(TComponent& AForm) {
    TStringStream stream;
    WriteComponentRes(&stream, &AForm);
    return stream.DataString();
}

// Turns the bytes from BinaryOfForm into the text form, the indented "object Name: Class ... end"
// listing. SettingsOf parses this listing, and the tests search it for exact lines.
AnsiString TextOfBinary(const AnsiString& ABytes) {
    TStringStream in(ABytes), out;
    ObjectBinaryToText(&in, &out);
    return out.DataString();
}

// Does the reverse of TextOfBinary, so a test can write a form by hand as text and get the binary
// that the reader takes. The damaged forms are built this way.
AnsiString BinaryOfText(const AnsiString& AText) {
    TStringStream in(AText), out;
    ObjectTextToBinary(&in, &out);
    return out.DataString();
}

// Reads form bytes into AForm, which gains the components the stream names; any failure is left to
// propagate as the exception ReadComponentRes throws.
void ReadForm(const AnsiString& ABytes, TComponent& AForm) {
    TStringStream in(ABytes);
    ReadComponentRes(&in, &AForm);
}

using Names = std::vector<std::string>;

// The words of a text separated by blanks.
Names Words(const std::string& AText) {
    // Splitting on whitespace lets an expected list of setting names be written as one string;
    // "Port Host" gives {"Port", "Host"}.
    Names words;
    std::istringstream in(AText);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The names of the settings a top-level object of a form's text lists, in
// their order (not those of its collection items).
Names SettingsOf(const AnsiString& AText, const AnsiString& AObject) {
    // The two-space indent and the trailing ": " make only a top-level object of exactly this name
    // match, so "Smtp" does not match "  object Smtp2: TMxSMTP".
    const AnsiString header = "  object " + AObject + ": ";
    const auto start = AText.find(header);
    // An absent object gives a one-entry marker instead of an empty list, so a comparison against
    // an expected empty list, as for Proxy and Tap, still fails when the object is missing.
    if (start == AnsiString::npos) return {"(no object " + AObject + ")"};
    std::vector<std::string> names;
    // Scanning starts on the line after the header, since the header itself is never a setting.
    std::size_t at = AText.find('\n', start) + 1;
    while (at < AText.size()) {
        const std::size_t end = AText.find('\n', at);
        const AnsiString line = AText.substr(at, end - at);
        // "  end" at the two-space indent closes this object, and stopping there keeps the next
        // object's settings out.
        if (line == "  end") break;
        const auto equals = line.find(" = ");
        // Only lines indented exactly four spaces that hold " = " count. Settings inside
        // collection items and the continuation lines of multi-line values are indented further
        // and are skipped, so "    Port = 25" gives "Port" while "        Name = 'Office'" gives
        // nothing.
        if (line.rfind("    ", 0) == 0 && line[4] != ' ' && equals != AnsiString::npos)
            names.push_back(line.substr(4, equals - 4));
        at = end + 1;
    }
    return names;
}

// The form is the component's owner, so the component is written with the form. Its name is what
// the stream records, what links refer to, and what FindComponent looks up on the copy.
template <class T> T* Make(TComponent& AForm, const char* AName) {
    auto* component = new T(&AForm);
    component->SetName(AName);
    return component;
}

void AddAddress(TMxEMailAddressList* AList, const char* AName, const char* AAddress) {
    TMxEMailAddressItem* item = AList->Add();
    item->SetName(AName);
    item->SetAddress(AAddress);
}

// A fixed moment, kept apart from any default, that must compare exactly as a double after the
// round trip.
const TDateTime Sent = EncodeDate(2026, 3, 4) + EncodeTime(6, 30, 0, 0);

// A form as the alert program's would be, every published setting of the
// client, the message and the TLS handler away from its default, but the
// client's UseEhlo (which its login keeps on).
void FillForm(TComponent& AForm) {
    AForm.SetName("MailForm");
    auto* tls = Make<TMxSSLIOHandlerSocket>(AForm, "Tls");
    tls->SetUseNagle(false);
    // Every option of the handler is set. The text test expects all seven SSLOptions entries in
    // their published order.
    tls->SSLOptions()->RootCertFile = "/etc/shop/ca.pem";
    tls->SSLOptions()->Method = TMxSSLVersion::sslvTLSv1;
    tls->SSLOptions()->Mode = TMxSSLMode::sslmClient;
    tls->SSLOptions()->VerifyMode = TMxSSLVerifyModeSet{TMxSSLVerifyMode::sslvrfPeer};
    tls->SSLOptions()->VerifyDepth = 3;
    tls->SSLOptions()->CipherList = "HIGH:!aNULL";
    auto* tap = Make<TMxConnectionIntercept>(AForm, "Tap");

    auto* smtp = Make<TMxSMTP>(AForm, "Smtp");
    smtp->SetAuthenticationType(TAuthenticationType::atLogin);
    smtp->MailAgent = "Beaconmill";
    smtp->HeloName = "alerts.shop.example";
    // The apostrophe checks the text form's quoting, which doubles it to 'it''s s3cret'.
    smtp->Password = "it's s3cret";
    smtp->Username = "alerts";
    smtp->BoundIP = "127.0.0.1";
    smtp->BoundPort = 2600;
    smtp->SetHost("mail.shop.example");
    smtp->SetPort(587);
    smtp->ASCIIFilter = true;
    // Intercept and IOHandler point at components on the same form, so the stream records them by
    // the names Tap and Tls and the reader links the copies again.
    smtp->SetIntercept(tap);
    smtp->SetIOHandler(tls);
    smtp->MaxLineLength = 1000;
    smtp->MaxLineAction = TMxMaxLineAction::maSplit;
    // Zero is still written ("ReadTimeout = 0") because the default is MxDefaultReadTimeout, as
    // the defaults test shows.
    smtp->ReadTimeout = 0;
    smtp->RecvBufferSize = 4096;
    smtp->SendBufferSize = 8192;

    auto* msg = Make<TMxMessage>(AForm, "Msg");
    msg->Body()->Add("Job 1042 is overdue.");
    // A lone "." and an empty last line must each come back as separate body lines, unchanged.
    msg->Body()->Add(".");
    msg->Body()->Add("");
    AddAddress(msg->BccList(), "", "audit@shop.example");
    msg->CharSet = "UTF-8";
    // The comma and the double quotes inside the name test the text form's quoting and the item's
    // keeping of the name exactly as given.
    AddAddress(msg->CCList(), "Floor, \"Night\" Shift", "floor@shop.example");
    msg->ContentType = "text/plain";
    msg->ContentTransferEncoding = "8bit";
    msg->ContentDisposition = "inline";
    // Setting Date turns UseNowForDate off, which is why the text lists "UseNowForDate = False"
    // although FillForm never sets it; a fresh message has it on.
    msg->Date = Sent;
    msg->DeleteTempFiles = true;
    msg->ExtraHeaders()->Add("X-Shop: Dornwick");
    msg->From()->SetName("Dornwick");
    msg->From()->SetAddress("alerts@shop.example");
    msg->NewsGroups()->Add("shop.alerts");
    msg->NewsGroups()->Add("shop.jobs");
    msg->NoEncode = true;
    msg->NoDecode = true;
    msg->Organization = "Shop Floor";
    msg->Priority = TMxMessagePriority::mpHigh;
    msg->ReceiptRecipient()->SetAddress("receipts@shop.example");
    AddAddress(msg->Recipients(), "Ann Smith", "ann@shop.example");
    AddAddress(msg->Recipients(), "", "bob@shop.example");
    msg->References = "<1042@shop.example>";
    AddAddress(msg->ReplyTo(), "Office", "office@shop.example");
    msg->Subject = "Dornwick Alerts for 03/04/26 \xE2\x80\x94 caf\xC3\xA9";
    // A name equal to the upper-cased address formats away in the text
    // form, so only Address and Name keep it.
    msg->Sender()->SetName("OPS@SHOP.EXAMPLE");
    msg->Sender()->SetAddress("ops@shop.example");
}

// Copies a string list into a vector so gtest can compare whole lists and print both sides on a
// mismatch.
std::vector<std::string> Lines(const TStrings* AList) {
    std::vector<std::string> lines;
    for (int i = 0; i < AList->Count(); ++i)
        lines.push_back(AList->Strings(i));
    return lines;
}

// Each item becomes "Name|Address" in collection order, and a blank name gives a leading "|".
std::vector<std::string> Addresses(const TMxEMailAddressList* AList) {
    std::vector<std::string> items;
    for (int i = 0; i < AList->Count(); ++i)
        items.push_back(AList->Items(i)->Name() + "|" + AList->Items(i)->Address());
    return items;
}


} // namespace mailstreaming

using namespace mailstreaming;

// Writes the filled form once and checks, per component, which settings the text lists and in what
// order.
TEST(MailStreaming, TextListsEachComponentsSettingsInTheirPublishedOrder) {
    TComponent form(nullptr);
    FillForm(form);
    const AnsiString text = TextOfBinary(BinaryOfForm(form));

    // UseEhlo is absent because it stays at its default, while ReadTimeout appears because zero is
    // not its default.
    EXPECT_EQ(SettingsOf(text, "Smtp"),
              Words("AuthenticationType MailAgent HeloName Password Username BoundIP BoundPort "
                    "Host Port ASCIIFilter Intercept IOHandler MaxLineLength MaxLineAction "
                    "ReadTimeout RecvBufferSize SendBufferSize"))
        << text;
    // AttachmentEncoding, DeleteTempFiles and Encoding appear although some were never set.
    // Subobjects are flattened into dotted names such as From.Address and Body.Strings.
    EXPECT_EQ(SettingsOf(text, "Msg"),
              Words("AttachmentEncoding Body.Strings BccList CharSet CCList ContentType "
                    "ContentTransferEncoding ContentDisposition Date DeleteTempFiles Encoding "
                    "ExtraHeaders.Strings From.Address From.Name NewsGroups.Strings NoEncode "
                    "NoDecode Organization Priority ReceiptRecipient.Address Recipients "
                    "References ReplyTo Subject Sender.Address Sender.Name UseNowForDate"))
        << text;
    EXPECT_EQ(SettingsOf(text, "Tls"),
              Words("UseNagle SSLOptions.RootCertFile SSLOptions.Method SSLOptions.Mode "
                    "SSLOptions.VerifyMode SSLOptions.VerifyDepth SSLOptions.CipherList"))
        << text;
    // Links go by name; enumerations and sets by their identifiers.
    for (const char* line :
         {"    AuthenticationType = atLogin\n", "    Intercept = Tap\n", "    IOHandler = Tls\n",
          "    MaxLineAction = maSplit\n", "    ReadTimeout = 0\n", "    Priority = mpHigh\n",
          "    UseNowForDate = False\n", "    SSLOptions.VerifyMode = [sslvrfPeer]\n",
          "    Password = 'it''s s3cret'\n", "        Name = 'Floor, \"Night\" Shift'\n"})
        EXPECT_NE(text.find(line), AnsiString::npos) << line << text;
    // The address subobjects appear only as their .Address and .Name parts, never as a combined
    // Text setting.
    EXPECT_EQ(text.find("Text ="), AnsiString::npos) << "an address is its Address and Name";
}

// Writes the filled form, reads it into a fresh component, and checks every setting and link on
// the copy.
TEST(MailStreaming, FormWithMessageAndClientReadsBackEqual) {
    TComponent form(nullptr);
    FillForm(form);
    const AnsiString bytes = BinaryOfForm(form);

    TComponent copy(nullptr);
    ReadForm(bytes, copy);
    // dynamic_cast gives null when a component is missing or was read as another class. The single
    // ASSERT then stops the test before any pointer is dereferenced.
    auto* smtp = dynamic_cast<TMxSMTP*>(copy.FindComponent("Smtp"));
    auto* msg = dynamic_cast<TMxMessage*>(copy.FindComponent("Msg"));
    auto* tls = dynamic_cast<TMxSSLIOHandlerSocket*>(copy.FindComponent("Tls"));
    auto* tap = dynamic_cast<TMxConnectionIntercept*>(copy.FindComponent("Tap"));
    ASSERT_TRUE(smtp && msg && tls && tap) << TextOfBinary(bytes);
    EXPECT_EQ(copy.Name(), "MailForm");

    EXPECT_EQ(smtp->AuthenticationType(), TAuthenticationType::atLogin);
    // UseEhlo was never written, yet it is on after reading, because the default holds.
    EXPECT_TRUE(smtp->UseEhlo());
    EXPECT_EQ(smtp->MailAgent, "Beaconmill");
    EXPECT_EQ(smtp->HeloName, "alerts.shop.example");
    EXPECT_EQ(smtp->Password, "it's s3cret");
    EXPECT_EQ(smtp->Username, "alerts");
    EXPECT_EQ(smtp->BoundIP, "127.0.0.1");
    EXPECT_EQ(smtp->BoundPort, 2600);
    EXPECT_EQ(smtp->Host(), "mail.shop.example");
    EXPECT_EQ(smtp->Port(), 587);
    EXPECT_TRUE(smtp->ASCIIFilter);
    // Links compare by pointer, so they must point at the copy's own Tap and Tls, not at the
    // originals.
    EXPECT_EQ(smtp->Intercept(), tap);
    EXPECT_EQ(smtp->IOHandler(), tls);
    EXPECT_EQ(smtp->MaxLineLength, 1000);
    EXPECT_EQ(smtp->MaxLineAction, TMxMaxLineAction::maSplit);
    EXPECT_EQ(smtp->ReadTimeout, 0);
    EXPECT_EQ(smtp->RecvBufferSize, 4096);
    EXPECT_EQ(smtp->SendBufferSize, 8192);

    EXPECT_FALSE(tls->UseNagle());
    const TMxSSLOptions* options = tls->SSLOptions();
    EXPECT_EQ(options->RootCertFile, "/etc/shop/ca.pem");
    EXPECT_EQ(options->Method, TMxSSLVersion::sslvTLSv1);
    EXPECT_EQ(options->Mode, TMxSSLMode::sslmClient);
    EXPECT_EQ(options->VerifyMode, TMxSSLVerifyModeSet{TMxSSLVerifyMode::sslvrfPeer});
    EXPECT_EQ(options->VerifyDepth, 3);
    EXPECT_EQ(options->CipherList, "HIGH:!aNULL");

    // AttachmentEncoding and Encoding were never set in FillForm; they come back as the values the
    // stream carried.
    EXPECT_EQ(msg->AttachmentEncoding(), "MIME");
    EXPECT_EQ(Lines(msg->Body()), (std::vector<std::string>{"Job 1042 is overdue.", ".", ""}));
    EXPECT_EQ(Addresses(msg->BccList()), (std::vector<std::string>{"|audit@shop.example"}));
    EXPECT_EQ(msg->CharSet, "UTF-8");
    EXPECT_EQ(Addresses(msg->CCList()),
              (std::vector<std::string>{"Floor, \"Night\" Shift|floor@shop.example"}));
    EXPECT_EQ(msg->ContentType, "text/plain");
    EXPECT_EQ(msg->ContentTransferEncoding, "8bit");
    EXPECT_EQ(msg->ContentDisposition, "inline");
    // The comparison is made as doubles, so the stored date and time must survive bit for bit.
    EXPECT_EQ(static_cast<double>(msg->Date), static_cast<double>(Sent));
    EXPECT_FALSE(msg->UseNowForDate());
    EXPECT_TRUE(msg->DeleteTempFiles);
    EXPECT_EQ(msg->Encoding(), TMxMessageEncoding::meMIME);
    EXPECT_EQ(Lines(msg->ExtraHeaders()), (std::vector<std::string>{"X-Shop: Dornwick"}));
    EXPECT_EQ(msg->From()->Name(), "Dornwick");
    EXPECT_EQ(msg->From()->Address(), "alerts@shop.example");
    EXPECT_EQ(Lines(msg->NewsGroups()), (std::vector<std::string>{"shop.alerts", "shop.jobs"}));
    EXPECT_TRUE(msg->NoEncode);
    EXPECT_TRUE(msg->NoDecode);
    EXPECT_EQ(msg->Organization, "Shop Floor");
    EXPECT_EQ(msg->Priority, TMxMessagePriority::mpHigh);
    EXPECT_EQ(msg->ReceiptRecipient()->Address(), "receipts@shop.example");
    EXPECT_EQ(Addresses(msg->Recipients()),
              (std::vector<std::string>{"Ann Smith|ann@shop.example", "|bob@shop.example"}));
    EXPECT_EQ(msg->References, "<1042@shop.example>");
    EXPECT_EQ(Addresses(msg->ReplyTo()), (std::vector<std::string>{"Office|office@shop.example"}));
    EXPECT_EQ(msg->Subject, "Dornwick Alerts for 03/04/26 \xE2\x80\x94 caf\xC3\xA9");
    EXPECT_EQ(msg->Sender()->Name(), "OPS@SHOP.EXAMPLE");
    EXPECT_EQ(msg->Sender()->Address(), "ops@shop.example");

    // Written again, the copy gives the same bytes.
    EXPECT_EQ(BinaryOfForm(copy), bytes);
}

// A setting at its default is not written; one without a default always
// is. The handler's options have none, so the alert program's handler
// keeps its whole set in its form.
TEST(MailStreaming, SettingsAtTheirDefaultAreLeftOut) {
    // Each component keeps most settings at their defaults, so the text shows which settings are
    // written anyway.
    TComponent form(nullptr);
    form.SetName("MailForm");
    // An untouched message still writes AttachmentEncoding, DeleteTempFiles = False and Encoding.
    Make<TMxMessage>(form, "Fresh");
    // A fresh client writes only "Port = 25".
    Make<TMxSMTP>(form, "FreshSmtp");
    // With UseEhlo turned off, it is written, and ahead of Port.
    Make<TMxSMTP>(form, "Helo")->SetUseEhlo(false);
    auto* tls = Make<TMxSSLIOHandlerSocket>(form, "MxSSLIOHandlerSocket1");
    // Only Method is changed, yet Mode, VerifyMode and VerifyDepth are also written at their unset
    // values (sslmUnassigned, [], 0). RootCertFile and CipherList, never set, are not written.
    tls->SSLOptions()->Method = TMxSSLVersion::sslvSSLv3;
    Make<TMxSocksInfo>(form, "Proxy");
    Make<TMxConnectionIntercept>(form, "Tap");
    const AnsiString text = TextOfBinary(BinaryOfForm(form));

    EXPECT_EQ(SettingsOf(text, "Fresh"),
              (Names{"AttachmentEncoding", "DeleteTempFiles", "Encoding"}))
        << text;
    EXPECT_EQ(SettingsOf(text, "FreshSmtp"), (Names{"Port"})) << text;
    EXPECT_EQ(SettingsOf(text, "Helo"), (Names{"UseEhlo", "Port"})) << text;
    EXPECT_EQ(SettingsOf(text, "MxSSLIOHandlerSocket1"),
              (Names{"SSLOptions.Method", "SSLOptions.Mode", "SSLOptions.VerifyMode",
                     "SSLOptions.VerifyDepth"}))
        << text;
    // A SOCKS settings component and an intercept, both left alone, write no settings at all.
    EXPECT_EQ(SettingsOf(text, "Proxy"), Names{}) << text;
    EXPECT_EQ(SettingsOf(text, "Tap"), Names{}) << text;
    for (const char* line :
         {"    AttachmentEncoding = 'MIME'\n", "    Encoding = meMIME\n",
          "    DeleteTempFiles = False\n", "    Port = 25\n", "    SSLOptions.Method = sslvSSLv3\n",
          "    SSLOptions.Mode = sslmUnassigned\n", "    SSLOptions.VerifyMode = []\n",
          "    SSLOptions.VerifyDepth = 0\n"})
        EXPECT_NE(text.find(line), AnsiString::npos) << line << text;

    // Read back, what was left out is what new components have.
    TComponent copy(nullptr);
    // Reading through BinaryOfText also checks that the text form converts back into a stream the
    // reader accepts.
    ReadForm(BinaryOfText(text), copy);
    auto* smtp = dynamic_cast<TMxSMTP*>(copy.FindComponent("FreshSmtp"));
    auto* helo = dynamic_cast<TMxSMTP*>(copy.FindComponent("Helo"));
    auto* msg = dynamic_cast<TMxMessage*>(copy.FindComponent("Fresh"));
    ASSERT_TRUE(smtp && helo && msg);
    EXPECT_TRUE(smtp->UseEhlo());
    EXPECT_FALSE(helo->UseEhlo());
    // Each left-out setting comes back as what a new component has, for example RecvBufferSize
    // 32768.
    EXPECT_EQ(smtp->ReadTimeout, MxDefaultReadTimeout);
    EXPECT_EQ(smtp->MaxLineLength, MxDefaultMaxLineLength);
    EXPECT_EQ(smtp->RecvBufferSize, 32768);
    EXPECT_TRUE(msg->UseNowForDate());
    EXPECT_EQ(msg->Priority, TMxMessagePriority::mpNormal);
}

// The attachment encoding comes before the encoding in a form, and the
// encoding's setter picks the attachment encoding that goes with it: read
// back, the encoding must not replace the attachment encoding the form gave.
TEST(MailStreaming, AttachmentEncodingOutlastsTheEncodingReadAfterIt) {
    struct Case {
        TMxMessageEncoding Encoding;
        const char* AttachmentEncoding;
    };
    // Besides the matching pairs, the cases pair an encoding with an attachment encoding its
    // setter would not pick, such as meUU with "MIME" or "XXE".
    for (const Case& c :
         {Case{TMxMessageEncoding::meMIME, "MIME"}, Case{TMxMessageEncoding::meMIME, "UUE"},
          Case{TMxMessageEncoding::meUU, "UUE"}, Case{TMxMessageEncoding::meUU, "MIME"},
          Case{TMxMessageEncoding::meUU, "XXE"}}) {
        SCOPED_TRACE(c.AttachmentEncoding);
        TComponent form(nullptr);
        form.SetName("MailForm");
        auto* msg = Make<TMxMessage>(form, "Msg");
        // The encoding is set before the attachment encoding, because SetEncoding picks an
        // attachment encoding itself and would overwrite one set earlier.
        msg->SetEncoding(c.Encoding);
        msg->SetAttachmentEncoding(c.AttachmentEncoding);
        TComponent copy(nullptr);
        ReadForm(BinaryOfForm(form), copy);
        auto* read = dynamic_cast<TMxMessage*>(copy.FindComponent("Msg"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Encoding(), c.Encoding);
        EXPECT_EQ(read->AttachmentEncoding(), c.AttachmentEncoding);
        // Set in code after loading, the encoding picks its own again.
        read->SetEncoding(TMxMessageEncoding::meUU);
        EXPECT_EQ(read->AttachmentEncoding(), "UUE");
    }
    // A form that gives only the encoding gets the attachment encoding
    // that goes with it.
    TComponent copy(nullptr);
    // With only the encoding given, its setter runs during loading and fills in "UUE".
    ReadForm(BinaryOfText("object MailForm: TComponent\n"
                          "  object Msg: TMxMessage\n"
                          "    Encoding = meUU\n"
                          "  end\n"
                          "end\n"),
             copy);
    auto* read = dynamic_cast<TMxMessage*>(copy.FindComponent("Msg"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->AttachmentEncoding(), "UUE");
}

// A link goes into the form only when the stream can name its target: the
// handler a client made for itself when it connected is left out (its
// next Connect makes another), and so is a target without a name. SOCKS
// settings linked by name read back linked; a handler's own copy of them,
// changed, cannot be carried and refuses to be written.
TEST(MailStreaming, LinksGoByNameOrNotAtAll) {
    // Covers a self-made handler, a handler with no name, SOCKS settings linked by name, and
    // settings a handler owns.
    TComponent form(nullptr);
    form.SetName("MailForm");
    auto* own = Make<TMxSMTP>(form, "Own");
    own->SetHost("127.0.0.1");
    own->SetPort(mailtest::ClosedPort());
    // Connecting to a closed port throws, but leaves behind the handler the client created. The
    // ASSERT makes sure that handler exists and is owned by the client.
    EXPECT_THROW(own->Connect(2000), EMxException);
    ASSERT_TRUE(own->IOHandler() && own->OwnsIOHandler());

    // A handler on the stack, with no owner or name. The client linked to it writes only Port.
    TMxIOHandlerSocket nameless;
    Make<TMxSMTP>(form, "Nameless")->SetIOHandler(&nameless);

    auto* proxy = Make<TMxSocksInfo>(form, "Proxy");
    proxy->Version = TSocksVersion::svSocks5;
    proxy->Host = "proxy.shop.example";
    auto* plain = Make<TMxIOHandlerSocket>(form, "Plain");
    plain->SetSocksInfo(proxy);
    plain->SetUseNagle(false);
    // Connecting makes a handler its own settings, as new ones: nothing to
    // store.
    Make<TMxIOHandlerSocket>(form, "Bare")->SocksInfo();

    const AnsiString bytes = BinaryOfForm(form);
    const AnsiString text = TextOfBinary(bytes);
    // Own writes Host and Port but no IOHandler, because the stream cannot name the handler it
    // made for itself.
    EXPECT_EQ(SettingsOf(text, "Own"), (Names{"Host", "Port"})) << text;
    EXPECT_EQ(SettingsOf(text, "Nameless"), (Names{"Port"})) << text;
    // The link to Proxy is written by name, after UseNagle.
    EXPECT_EQ(SettingsOf(text, "Plain"), (Names{"UseNagle", "SocksInfo"})) << text;
    // Bare writes nothing, although calling SocksInfo gave it settings of its own.
    EXPECT_EQ(SettingsOf(text, "Bare"), Names{}) << text;
    EXPECT_NE(text.find("    SocksInfo = Proxy\n"), AnsiString::npos) << text;

    TComponent copy(nullptr);
    ReadForm(bytes, copy);
    auto* plainCopy = dynamic_cast<TMxIOHandlerSocket*>(copy.FindComponent("Plain"));
    auto* proxyCopy = dynamic_cast<TMxSocksInfo*>(copy.FindComponent("Proxy"));
    ASSERT_TRUE(plainCopy && proxyCopy);
    // Read back, the handler points at the copy's Proxy and does not own it.
    EXPECT_EQ(plainCopy->SocksInfo(), proxyCopy);
    EXPECT_FALSE(plainCopy->OwnsSocksInfo());
    EXPECT_EQ(proxyCopy->Version, TSocksVersion::svSocks5);
    EXPECT_EQ(proxyCopy->Host, "proxy.shop.example");
    // The client's self-made handler is not restored, so the copy starts with none.
    EXPECT_EQ(dynamic_cast<TMxSMTP*>(copy.FindComponent("Own"))->IOHandler(), nullptr);

    TComponent lossy(nullptr);
    lossy.SetName("MailForm");
    auto* handler = Make<TMxIOHandlerSocket>(lossy, "Handler");
    // These settings belong to no form. Once they are set on the handler, it owns its SOCKS
    // settings. Those settings differ from new ones and cannot be named, so writing must throw.
    TMxSocksInfo settings;
    settings.Version = TSocksVersion::svSocks4;
    handler->SetSocksInfo(&settings);
    ASSERT_TRUE(handler->OwnsSocksInfo());
    // try/catch is used instead of EXPECT_THROW so the error message can be checked for the
    // handler's name.
    try {
        BinaryOfForm(lossy);
        ADD_FAILURE() << "the handler's own SOCKS settings were dropped";
    } catch (const EWriteError& e) {
        EXPECT_NE(e.Message.find("SOCKS settings of Handler"), AnsiString::npos) << e.Message;
    }
}

// A damaged form is refused with an error that names what is wrong, and
// the form keeps none of the components made from it.
TEST(MailStreaming, DamagedFormsAreRefusedByNameAndLeaveNothingBehind) {
    // Builds a client form whose empty Tls handler comes before Smtp, so a case's "IOHandler =
    // Tls" has a target to link to.
    const auto smtp = [](const char* ALines) {
        return AnsiString("object MailForm: TComponent\n"
                          "  object Tls: TMxSSLIOHandlerSocket\n"
                          "  end\n"
                          "  object Smtp: TMxSMTP\n") +
               ALines + "  end\nend\n";
    };
    const auto message = [](const char* ALines) {
        return AnsiString("object MailForm: TComponent\n"
                          "  object Msg: TMxMessage\n") +
               ALines + "  end\nend\n";
    };
    struct Case {
        AnsiString Text;
        const char* Says;
    };
    // Covers unknown enumeration and set identifiers, an unknown encoder, line breaks inside an
    // address item or a name, settings the class does not publish, buffer sizes out of range,
    // handler options given on the client, and an intercept that names itself.
    const Case cases[] = {
        {message("    Priority = mpUrgent\n"), "mpUrgent"},
        {message("    Encoding = meBinHex\n"), "meBinHex"},
        {message("    AttachmentEncoding = 'BinHex'\n"), "Message encoder not found: BinHex"},
        {message("    Recipients = <\n"
                 "      item\n"
                 "        Address = 'ann@shop.example'#13#10'RCPT TO:<all@shop.example>'\n"
                 "      end>\n"),
         "in e-mail address"},
        {message("    From.Name = 'Dornwick'#10'Bcc: all@shop.example'\n"), "in e-mail address"},
        {message("    Bcc = 'all@shop.example'\n"), "Bcc does not exist"},
        {message("    MessageId = '<1@shop.example>'\n"), "MessageId does not exist"},
        {smtp("    AuthenticationType = atCramMD5\n"), "atCramMD5"},
        {smtp("    MaxLineAction = maDrop\n"), "maDrop"},
        {smtp("    RecvBufferSize = 2000000000\n"), "RecvBufferSize 2000000000 lies outside"},
        {smtp("    SendBufferSize = 0\n"), "SendBufferSize 0 lies outside"},
        {smtp("    OfferedAuthMechanisms.Strings = (\n      'LOGIN')\n"),
         "OfferedAuthMechanisms does not exist"},
        {smtp("    IOHandler = Tls\n    SSLOptions.Method = sslvTLSv1\n"),
         "SSLOptions does not exist"},
        {AnsiString("object MailForm: TComponent\n"
                    "  object Tls: TMxSSLIOHandlerSocket\n"
                    "    SSLOptions.VerifyMode = [sslvrfPeer, sslvrfAlways]\n"
                    "  end\n"
                    "end\n"),
         "sslvrfAlways"},
        {AnsiString("object MailForm: TComponent\n"
                    "  object Tap: TMxConnectionIntercept\n"
                    "    Intercept = Tap\n"
                    "  end\n"
                    "end\n"),
         "Intercept"},
    };
    // Each case must fail with EReadError whose message contains the expected words, and the form
    // must end with no components.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Says);
        TComponent form(nullptr);
        try {
            ReadForm(BinaryOfText(c.Text), form);
            ADD_FAILURE() << "accepted:\n" << c.Text;
        } catch (const EReadError& e) {
            EXPECT_NE(e.Message.find(c.Says), AnsiString::npos) << e.Message;
        }
        // Components created before the failing setting must not stay on the form.
        EXPECT_EQ(form.ComponentCount(), 0);
    }

    // Every cut of a whole form.
    TComponent full(nullptr);
    // Builds the complete binary form to cut short.
    FillForm(full);
    const AnsiString bytes = BinaryOfForm(full);
    // Every prefix, from the empty stream up to one byte short of the whole, must be refused with
    // EReadError and leave the form empty; the full length is left out because it reads
    // successfully.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        TComponent form(nullptr);
        EXPECT_THROW(ReadForm(bytes.substr(0, length), form), EReadError) << length;
        EXPECT_EQ(form.ComponentCount(), 0) << length;
    }
}
